/*
 * Checks that dialog templates have the expected size and control ids, and that windows built from
 * them match in pixels. A parameterised test runs for each table row: it looks the template up,
 * compares it with the row, builds a page from it and measures the widgets against template values
 * converted with the page's own base units. The unit conversion is then tested alone with fixed
 * units, and the last tests build one page and ask which control lies at a point.
 */
#include "plugin/framework/dialog.h"
#include "plugin/framework/dialog_template.h"
#include "plugin/framework/dialog_units.h"
#include "plugin/framework/property_page.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace falbrix {
namespace {

struct TemplateCase {
    int id;
    int width, height;
    // A set, so neither the order of the controls in the template nor an id used twice shows in
    // the comparison.
    std::set<int> controls;
};

const TemplateCase kTemplates[] = {
    {131, 171, 215, {1061, 1062, 1056, 1060, 1, 2, 1063}},
    {135, 300, 127, {1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1, 2}},
    {136,
     300,
     285,
     {1076, 1081, 1038, 1027, 1045, 1085, 1084, 1077, 1039, 1040, 1041, 1042, 1043, 1044, 1046,
      1047}},
    {137, 187, 27, {1068}},
    {144, 187, 58, {1068, 1069, 2}},
    {140, 300, 285, {1036, 1033, 1075, 1072, 1054, 1026, 1031, 1034, 1032}},
    {141, 300, 285, {1015, 1073}},
    {143, 300, 285, {1036, 1074}},
    {162, 59, 29, {1083, 1016}},
};

class TemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateTest, HoldsItsControlsAndBuildsThemToScale) {
    const TemplateCase& expected = GetParam();
    const DialogTemplate* dialog = findDialogTemplate(expected.id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width, expected.width);
    EXPECT_EQ(dialog->height, expected.height);
    std::set<int> ids;
    for (const ControlTemplate& control : dialog->controls)
        ids.insert(control.id);
    EXPECT_EQ(ids, expected.controls);

    // Stands alone without a sheet: build() makes the window straight from the template, with no
    // parent.
    struct Builder : PropertyPage {
        using PropertyPage::PropertyPage;
        void build() { createFromTemplate(nullptr, Qt::Widget); }
    };
    Builder built(expected.id, QStringLiteral("page"));
    built.build();
    // The expected pixels are worked out from the units the built page reports, so the checks hold
    // whatever those units turn out to be.
    const DialogBaseUnits units = built.baseUnits();
    EXPECT_EQ(built.widget()->size(),
              QSize(unitsToPixelsX(expected.width, units), unitsToPixelsY(expected.height, units)));
    for (const ControlTemplate& control : dialog->controls) {
        QWidget* widget = built.item(control.id);
        ASSERT_NE(widget, nullptr) << control.id;
        EXPECT_EQ(built.itemId(widget), control.id);
        EXPECT_EQ(widget->pos(),
                  QPoint(unitsToPixelsX(control.x, units), unitsToPixelsY(control.y, units)));
        const QSize templateSize(unitsToPixelsX(control.width, units),
                                 unitsToPixelsY(control.height, units));
        // The template height of a combo box is more than its closed height, so only the width
        // must match exactly. A picture that has a bitmap is not measured at all.
        if (control.kind == ControlKind::ComboBox) {
            EXPECT_EQ(widget->width(), templateSize.width()) << control.id;
            EXPECT_LT(widget->height(), templateSize.height()) << "closed combo box " << control.id;
        } else if (!(control.kind == ControlKind::Picture && control.bitmap)) {
            EXPECT_EQ(widget->size(), templateSize) << control.id;
        }
        EXPECT_EQ(widget->isEnabled(), !(control.style & ControlStyle::Disabled)) << control.id;
        // isHidden answers for the control itself, where isVisible would also depend on the page
        // being shown.
        EXPECT_EQ(widget->isHidden(), (control.style & ControlStyle::Hidden) != 0) << control.id;
    }
}

// Names each case by its dialog id, so a failure ends in "/136" and not in a running index. The
// ids must stay unique, as test names may not repeat.
INSTANTIATE_TEST_SUITE_P(AllTemplates, TemplateTest, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::to_string(info.param.id); });

TEST(DialogUnitsTest, ScaleByAQuarterOfTheWidthAndAnEighthOfTheHeight) {
    const DialogBaseUnits units{6, 13};
    EXPECT_EQ(unitsToPixelsX(300, units), 450);
    EXPECT_EQ(unitsToPixelsY(285, units), 463) << "463.125 rounds down";
    EXPECT_EQ(unitsToPixelsY(4, units), 7) << "6.5 rounds up";
    // Worked out: 7 * 6 / 4 = 10.5 gives 11, 20 * 13 / 8 = 32.5 gives 33, 288 * 6 / 4 = 432, and
    // 250 * 13 / 8 = 406.25 gives 406.
    EXPECT_EQ(unitsToPixels(QRect(7, 20, 288, 250), units), QRect(11, 33, 432, 406));
}

TEST(DialogUnitsTest, UnknownTemplateIsRefused) {
    EXPECT_EQ(findDialogTemplate(999), nullptr);
    EXPECT_THROW(Dialog(999), std::invalid_argument);
}

class BuiltPage : public PropertyPage {
public:
    BuiltPage() : PropertyPage(136, QStringLiteral("settings")) {
        createFromTemplate(nullptr, Qt::Widget);
    }
};

// QWidget::childAt passes over hidden children, so the page's own lookup has to differ from it
// here.
TEST(ChildAtPointTest, HiddenAndDisabledChildrenCount) {
    BuiltPage page;
    const QWidget* hiddenArea = page.item(1077);
    ASSERT_TRUE(hiddenArea->isHidden());
    // Below the fixed picture the hidden picture area is the only control.
    const QPoint belowPicture(hiddenArea->geometry().right() - 3,
                              hiddenArea->geometry().bottom() - 3);
    EXPECT_EQ(page.childIdAt(belowPicture), 1077);
    const QWidget* hiddenEdit = page.item(1039);
    ASSERT_FALSE(hiddenEdit->isEnabled());
    EXPECT_EQ(page.childIdAt(hiddenEdit->geometry().center()), 1039);
    EXPECT_EQ(page.childIdAt(page.item(1038)->geometry().center()), 1038);
}

TEST(ChildAtPointTest, OverlapGoesToTheEarlierControlAndEmptySpaceToNone) {
    BuiltPage page;
    // 1084 (fixed picture) comes before 1077 in the template and covers part of it.
    const QPoint both = page.item(1084)->geometry().center();
    // Without this overlap the next check would prove nothing about which of two controls wins.
    ASSERT_TRUE(page.item(1077)->geometry().contains(both));
    EXPECT_EQ(page.childIdAt(both), 1084);
    EXPECT_EQ(page.childIdAt(QPoint(2, 2)), 0);
    EXPECT_EQ(page.childWindowAt(QPoint(2, 2)), nullptr);
}

} // namespace
} // namespace falbrix
