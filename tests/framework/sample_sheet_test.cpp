// Builds every template with sample contents, one of each control kind, and saves screenshots
// of them and of the three small windows into the build folder.
#include "plugin/framework/combo_box.h"
#include "plugin/framework/dialog.h"
#include "plugin/framework/image_list.h"
#include "plugin/framework/property_page.h"
#include "plugin/framework/property_sheet.h"
#include "plugin/framework/report_list.h"
#include "plugin/framework/scroll_bar.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/navigation/ui/outline_tree.h"
#include "plugin/navigator/ui/hover_tip.h"
#include "plugin/resources/resources.h"
#include "plugin/settings/ui/progress_dialog.h"
#include "tests/support/qt/screenshot.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

// Fills template 140 like a finished search: button captions, a search term, and a result list
// that mixes documents and pages.
class SearchSample : public PropertyPage {
public:
    SearchSample() : PropertyPage(140, QStringLiteral("Volltextsuche")), m_images(16, 16) {
        // Icons 132 to 135 go in by rising number, and the rows refer to them by position from 0,
        // so inserting one in between would shift the pictures of the rows.
        for (int icon = 132; icon <= 135; ++icon)
            m_images.addIcon(iconResource(icon));
    }

protected:
    bool OnInitDialog() override {
        setItemText(1036, QStringLiteral("Löschen"));
        setItemText(1026, QStringLiteral("erweitern"));
        setItemText(1031, QStringLiteral("Suchen"));
        control<ComboBox>(1033)->setText(QStringLiteral("haus* und dach"));
        auto* list = control<ReportList>(1032);
        // The image list is passed by address; as a member it lasts beyond this call, which a
        // local variable would not.
        list->setSmallImages(&m_images);
        list->insertColumn(0, QStringLiteral("Dokumente und Seiten"), 20);
        const char* rows[] = {"Handbuch der Baukunde", "Seite 12: Dächer", "Seite 40: Häuser",
                              "Stadtplanung heute", "Seite 3: Einleitung"};
        const int images[] = {0, 2, 2, 0, 2};
        for (int row = 0; row < 5; ++row) {
            // The row texts are narrow strings with umlauts, so they are read as UTF-8 before
            // their length is taken.
            const QString text = QString::fromUtf8(rows[row]);
            list->insertItem(row, text, images[row]);
            // The width asked for follows the text at 8 pixels a character: "Handbuch der
            // Baukunde" has 21 characters and asks for 168. The size counts QString units, so an
            // umlaut counts once.
            list->growColumn(0, 8 * text.size(), 350);
        }
        list->setItemState(1, RowState::Focused | RowState::Selected,
                           RowState::Focused | RowState::Selected);
        return true;
    }

private:
    ImageList m_images;
};

// One class serves both tree pages, template 141 with tree 1015 and template 143 with tree 1036.
// The stored tree id later picks the caption control and finds the tree.
class TreeSample : public PropertyPage {
public:
    TreeSample(int templateId, int treeId, const QString& caption)
        : PropertyPage(templateId, caption), m_treeId(treeId) {
        // Registered in the constructor so that the factory is in place before the page builds its
        // controls; OnInitDialog then asks for this same id as an OutlineTree.
        setControlFactory(treeId, [](QWidget* parent) { return new OutlineTree(parent); });
    }

protected:
    bool OnInitDialog() override {
        // The caption has a different id on the two templates: 1073 beside tree 1015, otherwise
        // 1074.
        setItemText(m_treeId == 1015 ? 1073 : 1074,
                    QStringLiteral("Inhaltsverzeichnis der Sammlung"));
        auto* tree = control<OutlineTree>(m_treeId);
        // Ownership of the icons passes to the tree, so nothing here has to keep them.
        tree->attachIcons(std::make_unique<NavigationIcons>());
        // The items nest as collection, group, document, chapter, and each insertion needs the
        // handle of its parent, so parents come first. The number pairs are the normal and the
        // selected picture.
        TreeItem collection =
            tree->insertItem(nullptr, InsertPosition::Last, QStringLiteral("Bauwesen"), 0, 1, 0);
        TreeItem group =
            tree->insertItem(collection, InsertPosition::Last, QStringLiteral("Normen"), 4, 5, 0);
        TreeItem document = tree->insertItem(group, InsertPosition::Last,
                                             QStringLiteral("DIN-Handbuch"), 16, 17, 0);
        tree->insertItem(document, InsertPosition::Last, QStringLiteral("Kapitel 1"), 12, 13, 0);
        tree->insertItem(document, InsertPosition::Last, QStringLiteral("Kapitel 2"), 8, 9, 0);
        // The final true marks the item as having children although none are inserted, so it gets
        // an expand button.
        tree->insertItem(collection, InsertPosition::Last, QStringLiteral("Jahrbuch"), 16, 17, 0,
                         true);
        for (unsigned bits : {TreeStyle::HasLines, TreeStyle::LinesAtRoot, TreeStyle::HasButtons})
            tree->setStyleBits(bits, true);
        tree->setStyleBits(TreeStyle::EditLabels, false);
        // Making the first chapter visible opens the collection, the group and the document above
        // it; otherwise the screenshot would show a closed tree.
        tree->ensureVisible(tree->childItem(document));
        tree->selectItem(document);
        return true;
    }

private:
    int m_treeId;
};

class SettingsSample : public PropertyPage {
public:
    SettingsSample() : PropertyPage(136, QStringLiteral("Einstellungen")) {}

protected:
    bool OnInitDialog() override {
        // An entry has to be added before index 0 can be selected, in this box and in the next.
        control<ComboBox>(1076)->addString(QStringLiteral("Deutsch"));
        control<ComboBox>(1076)->selectIndex(0);
        control<ComboBox>(1038)->addString(QStringLiteral("Bauwesen 2024"));
        control<ComboBox>(1038)->selectIndex(0);
        setItemText(1081, QStringLiteral("Sprache"));
        setItemText(1027, QStringLiteral("Übernehmen"));
        setItemText(1045, QStringLiteral("Sammlung"));
        return true;
    }
};

// Fills the word index dialog, template 131, with twenty words, a selected first row and a scroll
// range of its own.
class IndexSample : public Dialog {
public:
    IndexSample() : Dialog(131) {}

protected:
    bool OnInitDialog() override {
        auto* list = control<ReportList>(1056);
        list->insertColumn(0, QStringLiteral("Wort"), 200);
        // Two digits padded with zero give wort00 to wort19, so the words are equally long and
        // also stand in text order.
        for (int row = 0; row < 20; ++row)
            list->insertItem(row, QStringLiteral("wort%1").arg(row, 2, 10, QLatin1Char('0')), -1);
        list->setItemState(0, RowState::Focused | RowState::Selected,
                           RowState::Focused | RowState::Selected);
        // The range is set by hand and does not follow from the twenty rows in the list.
        control<ScrollBar>(1060)->setRange(0, 5000);
        setItemText(1062, QStringLiteral("1"));
        setItemText(1063, QStringLiteral("48211"));
        return true;
    }
};

class StepBarSample : public Dialog {
public:
    StepBarSample() : Dialog(162) {}

protected:
    bool OnInitDialog() override {
        // The resources come as QImage and the buttons take a QPixmap, hence the conversion, which
        // needs a running QGuiApplication.
        control<PushButton>(1083)->setBitmap(QPixmap::fromImage(bitmapResource(531)));
        control<PushButton>(1016)->setBitmap(QPixmap::fromImage(bitmapResource(530)));
        return true;
    }
};

TEST(SampleSheetTest, SavesEveryPageOfASheet) {
    SearchSample search;
    TreeSample contents(141, 1015, QStringLiteral("Inhalt"));
    TreeSample keywords(143, 1036, QStringLiteral("Stichworte"));
    SettingsSample settings;
    // Declared after its pages, so it is destroyed before them and the page pointers it was given
    // stay valid for its whole life.
    PropertySheet sheet(QStringLiteral("Suchmaske"));
    for (PropertyPage* page :
         std::initializer_list<PropertyPage*>{&search, &contents, &keywords, &settings})
        sheet.addPage(page);
    ASSERT_TRUE(sheet.create());
    sheet.widget()->show();
    // File names are picked by page index, so they must stand in the order in which the pages were
    // added.
    const char* names[] = {"sheet_search_140", "sheet_contents_141", "sheet_keywords_143",
                           "sheet_settings_136"};
    for (int page = 0; page < sheet.pageCount(); ++page) {
        ASSERT_TRUE(sheet.setActivePage(page));
        // Runs the event loop briefly so that pending layout and paint events are handled before
        // the page is measured and captured.
        QTest::qWait(10);
        EXPECT_EQ(sheet.activePage()->widget()->size(), sheet.activePage()->templateSize())
            << "the sheet fits its largest page";
        EXPECT_FALSE(
            test::saveScreenshot(sheet.widget(), QString::fromUtf8(names[page])).isEmpty());
    }
}

TEST(SampleSheetTest, SavesTheDialogsAndTheThreeWindows) {
    IndexSample index;
    ASSERT_TRUE(index.createModeless());
    index.showWindow();
    EXPECT_EQ(index.widget()->size(), index.templateSize());
    EXPECT_FALSE(
        test::saveScreenshot(index.widget(), QStringLiteral("dialog_index_131")).isEmpty());

    // Not followed by showWindow(), unlike the index dialog above: creation alone has to make this
    // one visible.
    StepBarSample stepBar;
    ASSERT_TRUE(stepBar.createModeless());
    EXPECT_TRUE(stepBar.widget()->isVisible()) << "template 162 is visible on creation";
    // A second instance of the same template, so that only the way of creating it differs.
    StepBarSample hiddenBar;
    ASSERT_TRUE(hiddenBar.createHidden());
    EXPECT_FALSE(hiddenBar.widget()->isVisible()) << "unless it is made hidden";
    EXPECT_NE(QApplication::activeWindow(), hiddenBar.widget());
    EXPECT_FALSE(
        test::saveScreenshot(stepBar.widget(), QStringLiteral("dialog_stepbar_162")).isEmpty());

    ProgressDialog progress(QStringLiteral("Inhalt wird aufgebaut"));
    // Two of three steps are taken, so the window is captured partway through.
    progress.setTotal(3);
    progress.step();
    progress.step();
    EXPECT_FALSE(
        test::saveScreenshot(progress.widget(), QStringLiteral("window_progress_137")).isEmpty());

    CHoverTip tip;
    ASSERT_TRUE(tip.ShowTip(QStringLiteral("Startet die Suche\nmit dem Suchbegriff"), 40, 40));
    EXPECT_FALSE(test::saveScreenshot(tip.widget(), QStringLiteral("window_hover_tip")).isEmpty());

    TreeSample contents(141, 1015, QStringLiteral("Inhalt"));
    PropertySheet sheet(QStringLiteral("Suchmaske"));
    sheet.addPage(&contents);
    sheet.create();
    // Fetched after create(), because TreeSample fills the tree in OnInitDialog and the drag needs
    // a root item to start from.
    auto* tree = contents.control<OutlineTree>(1015);
    tree->resize(300, 160);
    // The drag starts in the middle of the root row and ends 30 pixels to the right and three row
    // heights down. With equal rows and the tree opened by TreeSample, that is the row of "Kapitel
    // 1", after Bauwesen, Normen and DIN-Handbuch.
    const QPoint from = tree->visualRect(tree->treeModel().indexOf(tree->rootItem())).center();
    const QPoint to =
        from +
        QPoint(30, 3 * tree->visualRect(tree->treeModel().indexOf(tree->rootItem())).height());
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
    // The first move goes 12 pixels sideways within the same row, the second on to the target.
    for (const QPoint& point : {from + QPoint(12, 0), to}) {
        // A move is not caused by a button, hence NoButton, but the left button has to be listed
        // as held or the event would not read as a drag. It goes to the viewport, where Qt item
        // views receive their mouse input.
        QMouseEvent move(QEvent::MouseMove, point, tree->viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    }
    ASSERT_TRUE(tree->isDragging());
    // Taken before the release, while the drag is still going on; the second picture shows the
    // tree after the drop.
    EXPECT_FALSE(test::saveScreenshot(tree, QStringLiteral("window_outline_tree_drag")).isEmpty());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to);
    EXPECT_FALSE(test::saveScreenshot(tree, QStringLiteral("window_outline_tree")).isEmpty());
}

} // namespace
} // namespace falbrix
