#include "combo_box.h"
#include "dialog.h"
#include "message_box.h"
#include "popup_menu.h"
#include "property_page.h"
#include "scroll_bar.h"
#include "simple_controls.h"
#include "wait_cursor.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(ComboBoxTest, EditChangeComesOnlyFromTyping) {
    ComboBox box(true, false);
    QSignalSpy edited(&box, &ComboBox::editChanged);
    box.setText(QStringLiteral("by program"));
    EXPECT_EQ(edited.count(), 0);
    QTest::keyClicks(box.lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("by programab"));
}

TEST(ComboBoxTest, SortedBoxKeepsOrderAndExactSearchIsCaseSensitive) {
    ComboBox box(true, true);
    for (const char* text : {"Englisch", "deutsch", "Deutsch", "Français"})
        box.addString(QString::fromUtf8(text));
    EXPECT_EQ(box.itemText(0), QStringLiteral("deutsch"));
    EXPECT_EQ(box.itemText(3), QStringLiteral("Français"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Deutsch")) << "equal texts keep their arrival order";
    EXPECT_EQ(box.findStringExact(QStringLiteral("Deutsch")), 1);
    EXPECT_EQ(box.findStringExact(QStringLiteral("DEUTSCH")), -1);
}

TEST(ComboBoxTest, SelectingNothingEmptiesTheEditField) {
    ComboBox box(true, false);
    box.addString(QStringLiteral("Sammlung"));
    box.selectIndex(0);
    EXPECT_EQ(box.text(), QStringLiteral("Sammlung"));
    box.selectIndex(-1);
    EXPECT_EQ(box.selectedIndex(), -1);
    EXPECT_EQ(box.text(), QString());
}

TEST(ComboBoxTest, ClosingTheListIsReportedAfterTheChoice) {
    ComboBox box(false, false);
    box.addString(QStringLiteral("1"));
    box.addString(QStringLiteral("2"));
    box.show();
    int selectedAtClose = -2;
    QObject::connect(&box, &ComboBox::dropDownClosed,
                     [&] { selectedAtClose = box.selectedIndex(); });
    box.showPopup();
    box.setCurrentIndex(1);
    box.hidePopup();
    EXPECT_EQ(selectedAtClose, 1);
}

class SearchTemplatePage : public PropertyPage {
public:
    SearchTemplatePage() : PropertyPage(140, QStringLiteral("search")) {
        createFromTemplate(nullptr, Qt::Widget);
        widget()->show();
    }
};

TEST(DialogWindowTest, EnterInTheQueryBoxClicksTheDefaultButton) {
    SearchTemplatePage page;
    EXPECT_EQ(page.defaultButton(), 1031);
    QSignalSpy clicked(page.control<PushButton>(1031), &QPushButton::clicked);
    ComboBox* query = page.control<ComboBox>(1033);
    ASSERT_NE(query, nullptr);
    query->setFocus();
    QTest::keyClicks(query->lineEdit(), QStringLiteral("haus"));
    QTest::keyClick(query->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(query->count(), 0) << "typing adds nothing to the history by itself";
    page.setDefaultButton(1054);
    QSignalSpy index(page.control<PushButton>(1054), &QPushButton::clicked);
    QTest::keyClick(query->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(DialogWindowTest, ItemTextsAndFocusByNumber) {
    SearchTemplatePage page;
    page.setItemText(1031, QStringLiteral("Suchen"));
    EXPECT_EQ(page.itemText(1031), QStringLiteral("Suchen"));
    page.control<ComboBox>(1033)->setText(QStringLiteral("dach"));
    EXPECT_EQ(page.itemText(1033), QStringLiteral("dach"));
    EXPECT_EQ(page.item(4242), nullptr);
    page.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.widget()));
    page.focusItem(1036);
    page.focusNextItem();
    EXPECT_TRUE(page.item(1033)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == page.item(1033));
}

TEST(ScrollBarTest, ReportsLinePageAndThumbTrackCodes) {
    ScrollBar bar(Qt::Vertical);
    bar.setRange(0, 5000);
    bar.resize(16, 200);
    bar.show();
    std::vector<std::pair<ScrollCode, int>> codes;
    QObject::connect(&bar, &ScrollBar::scrolled,
                     [&](ScrollCode code, int position) { codes.emplace_back(code, position); });
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    bar.setSliderDown(true);
    bar.setSliderPosition(2500);
    ASSERT_EQ(codes.size(), 5u);
    EXPECT_EQ(codes[0].first, ScrollCode::LineDown);
    EXPECT_EQ(codes[1].first, ScrollCode::PageDown);
    EXPECT_EQ(codes[2].first, ScrollCode::LineUp);
    EXPECT_EQ(codes[3].first, ScrollCode::PageUp);
    EXPECT_EQ(codes[4], std::make_pair(ScrollCode::ThumbTrack, 2500));
}

TEST(ScrollBarTest, HandlerSettingThePositionHasTheLastWord) {
    ScrollBar bar(Qt::Vertical);
    bar.setRange(0, 5000);
    QObject::connect(&bar, &ScrollBar::scrolled, [&](ScrollCode, int) { bar.setValue(1234); });
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 1234);
}

TEST(EditBoxTest, ChangeComesForTypingAndForTheProgram) {
    EditBox edit;
    QSignalSpy changed(&edit, &EditBox::changed);
    edit.setText(QStringLiteral("s"));
    QTest::keyClicks(&edit, QStringLiteral("ch"));
    EXPECT_EQ(changed.count(), 3);
}

TEST(ProgressBarTest, PositionsOutsideTheRangeAreClamped) {
    ProgressBar bar;
    bar.setRange(0, 100);
    bar.setPosition(250);
    EXPECT_EQ(bar.position(), 100);
    bar.setPosition(-3);
    EXPECT_EQ(bar.position(), 0);
}

TEST(MessageBoxTest, AnAnswererReceivesTheRequestInsteadOfAWindow) {
    MessageBoxRequest seen;
    setMessageBoxAnswerer([&](const MessageBoxRequest& request) {
        seen = request;
        return int(IdCancel);
    });
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("Error %1").arg(-3), QStringLiteral("Info"),
                         MessageButtons::OkCancel),
              IdCancel);
    setMessageBoxAnswerer(nullptr);
    EXPECT_EQ(seen.text, QStringLiteral("Error -3"));
    EXPECT_EQ(seen.caption, QStringLiteral("Info"));
    EXPECT_EQ(seen.buttons, MessageButtons::OkCancel);
}

TEST(MessageBoxTest, ShownBoxReturnsTheButtonPressed) {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("text"), QStringLiteral("caption")), IdOk);
}

TEST(WaitCursorTest, ShowsTheWaitCursorForItsScope) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { WaitCursor inner; }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "nested scopes keep it";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class IndexDialog : public Dialog {
public:
    IndexDialog() : Dialog(131) {}
    int initCount = 0;
    std::vector<int> commands;

protected:
    bool OnInitDialog() override {
        ++initCount;
        return true;
    }
    void OnCommand(int command) override { commands.push_back(command); }
};

TEST(DialogTest, ModalRunEndsWithTheButtonPressed) {
    IndexDialog dialog;
    QTimer::singleShot(0, [&] { dialog.control<PushButton>(2)->click(); });
    EXPECT_EQ(dialog.runModal(), IdCancel);
    EXPECT_FALSE(dialog.hasWindow());
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(dialog.isModal());
        QTest::keyClick(dialog.widget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.runModal(), IdOk) << "Enter presses the default button OK";
    EXPECT_EQ(dialog.initCount, 2) << "each opening initialises again";
}

TEST(DialogTest, ModelessDialogStaysUntilDestroyed) {
    IndexDialog dialog;
    ASSERT_TRUE(dialog.createModeless());
    EXPECT_FALSE(dialog.widget()->isVisible()) << "template 131 is not visible on creation";
    dialog.showWindow();
    EXPECT_TRUE(dialog.widget()->isVisible());
    dialog.endDialog(IdOk);
    EXPECT_FALSE(dialog.hasWindow());
}

TEST(PopupMenuTest, MenuResourceItemsCanBeReplacedAndTheChoiceGoesToTheOwner) {
    auto menu = PopupMenu::load(126);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemCount(), 1);
    EXPECT_EQ(menu->itemCommand(0), 40004);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("aufblättern"));
    EXPECT_TRUE(menu->modifyItem(0, 40004, QStringLiteral("Zweig auf- oder zuklappen"), false));
    EXPECT_FALSE(menu->isItemEnabled(0));
    EXPECT_FALSE(menu->modifyItem(1, 1, QString(), true));
    EXPECT_EQ(PopupMenu::load(127), nullptr);

    menu->modifyItem(0, 40004, QStringLiteral("unfold"), true);
    IndexDialog owner;
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    EXPECT_EQ(menu->track(QPoint(50, 50), &owner), 40004);
    EXPECT_EQ(owner.commands, std::vector<int>{40004});
}

} // namespace
} // namespace falbrix
