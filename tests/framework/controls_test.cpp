/*
 * Checks the dialog framework through real Qt widgets: pages and dialogs made from numbered
 * templates, their controls, message boxes, the wait cursor and popup menus. Controls are found by
 * number, driven with key presses or direct calls, and read back through the page and from the
 * widget itself. Modal boxes, dialogs and menus block their caller, so a test first queues a zero
 * timer that fires inside their event loop and presses the key. The message box answerer and the
 * override cursor are shared by the whole program, so a test has to leave them as it found them.
 */
#include "plugin/framework/combo_box.h"
#include "plugin/framework/dialog.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/popup_menu.h"
#include "plugin/framework/property_page.h"
#include "plugin/framework/scroll_bar.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/framework/wait_cursor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

// A page on one of the templates, its window made and shown.
class TemplatePage : public PropertyPage {
public:
    // Without a parent the page becomes a window of its own, which can be shown and activated
    // without a surrounding dialog.
    explicit TemplatePage(int templateId) : PropertyPage(templateId, QStringLiteral("page")) {
        createFromTemplate(nullptr, Qt::Widget);
        widget()->show();
    }
};

TEST(DialogWindowTest, EnterInTheQueryBoxClicksTheDefaultButton) {
    TemplatePage page(140);
    EXPECT_EQ(page.defaultButton(), 1031);
    QSignalSpy clicked(page.control<PushButton>(1031), &QPushButton::clicked);
    ComboBox* query = page.control<ComboBox>(1033);
    ASSERT_NE(query, nullptr);
    query->setFocus();
    QTest::keyClicks(query->lineEdit(), QStringLiteral("haus"));
    // The key is sent to the edit field inside the combo box and has to get from there to the
    // page's default button, here 1031.
    QTest::keyClick(query->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(query->count(), 0) << "typing adds nothing to the history by itself";
    page.setDefaultButton(1054);
    QSignalSpy index(page.control<PushButton>(1054), &QPushButton::clicked);
    // Key_Enter is the key on the number pad and has to work like Return. The click now goes to
    // 1054, and the count of 1031 stays at 1.
    QTest::keyClick(query->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(DialogWindowTest, ItemTextsAndFocusByNumber) {
    TemplatePage page(140);
    page.setItemText(1031, QStringLiteral("Suchen"));
    EXPECT_EQ(page.itemText(1031), QStringLiteral("Suchen"));
    page.control<ComboBox>(1033)->setText(QStringLiteral("dach"));
    EXPECT_EQ(page.itemText(1033), QStringLiteral("dach"));
    // A number the template does not have gives null, not an error.
    EXPECT_EQ(page.item(4242), nullptr);
    page.widget()->activateWindow();
    // Qt gives the keyboard focus to widgets of the active window, so focusWidget() tells nothing
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.widget()));
    page.focusItem(1036);
    page.focusNextItem();
    // The control after 1036 is the combo box 1033. Being editable, it may pass the focus on to
    // the edit field inside it, so both are accepted.
    EXPECT_TRUE(page.item(1033)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == page.item(1033));
}

// The text a control shows, read from the widget itself.
QString shownText(QWidget* control) {
    // An editable box shows its edit field, which need not match an entry; a plain drop-down list
    // shows its current entry.
    if (auto* box = qobject_cast<ComboBox*>(control))
        return box->isEditable() ? box->lineEdit()->text() : box->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    // Differs from the text the test sets, so a kind of control not handled above fails the
    // comparison instead of passing unnoticed.
    return QStringLiteral("(no text of its own)");
}

TEST(DialogWindowTest, SettingAnItemTextChangesWhatTheControlShows) {
    struct Case {
        int templateId;
        int controlId;
        const char* kind;
    };
    const Case cases[] = {
        {140, 1031, "push button"}, {140, 1026, "check box"},       {136, 1081, "static text"},
        {136, 1039, "edit field"},  {140, 1033, "query combo box"}, {136, 1038, "path combo box"},
    };
    for (const Case& c : cases) {
        TemplatePage page(c.templateId);
        QWidget* control = page.item(c.controlId);
        ASSERT_NE(control, nullptr) << c.kind;
        const QString pageTitle = page.title();
        page.setItemText(c.controlId, QStringLiteral("Grünes Haus"));
        EXPECT_EQ(shownText(control).toStdString(), "Grünes Haus") << c.kind;
        EXPECT_EQ(page.itemText(c.controlId).toStdString(), "Grünes Haus") << c.kind;
        // Every QWidget has a window title, but a control inside a page does not show it. A text
        // that ended up there, or in the title of the page, would be read back without ever being
        // seen.
        EXPECT_EQ(control->windowTitle().toStdString(), "") << c.kind;
        EXPECT_EQ(page.title(), pageTitle) << c.kind;
    }
}

TEST(DialogWindowTest, ItemTextOfAComboBoxIsWhatTheUserTypedOrPicked) {
    TemplatePage page(140);
    auto* query = page.control<ComboBox>(1033);
    query->addString(QStringLiteral("haus garten"));
    page.setItemText(1033, QStringLiteral("dach"));
    // The letters typed next replace "dach". The list holds "haus garten", yet the text returned
    // has to stay "haus".
    query->lineEdit()->selectAll();
    QTest::keyClicks(query->lineEdit(), QStringLiteral("haus"));
    EXPECT_EQ(page.itemText(1033).toStdString(), "haus");

    auto* groups = page.control<ComboBox>(1072);
    // The list has to be enabled and visible to be opened and used with keys, whatever state the
    // template gives it.
    groups->setEnabled(true);
    groups->show();
    for (const char* entry : {"alle", "Gruppe 1", "Gruppe 2"})
        groups->addString(QString::fromUtf8(entry));
    page.setItemText(1072, QStringLiteral("Gruppe 1"));
    EXPECT_EQ(groups->selectedIndex(), 1) << "a drop-down list selects its entry of that text";
    groups->showPopup();
    // Moves from "Gruppe 1", selected above, to the entry after it; Enter picks that one.
    QTest::keyClick(groups->view(), Qt::Key_Down);
    QTest::keyClick(groups->view(), Qt::Key_Return);
    EXPECT_EQ(page.itemText(1072).toStdString(), "Gruppe 2");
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
    // Qt reports a moved slider as dragged only while it is held down, so this comes before the
    // new position. The press itself adds no code: four actions and one drag make five.
    bar.setSliderDown(true);
    bar.setSliderPosition(2500);
    ASSERT_EQ(codes.size(), 5u);
    // The positions of the first four depend on the step sizes, so only their codes are compared.
    EXPECT_EQ(codes[0].first, ScrollCode::LineDown);
    EXPECT_EQ(codes[1].first, ScrollCode::PageDown);
    EXPECT_EQ(codes[2].first, ScrollCode::LineUp);
    EXPECT_EQ(codes[3].first, ScrollCode::PageUp);
    EXPECT_EQ(codes[4], std::make_pair(ScrollCode::ThumbTrack, 2500));
}

TEST(ScrollBarTest, HandlerSettingThePositionHasTheLastWord) {
    ScrollBar bar(Qt::Vertical);
    bar.setRange(0, 5000);
    // The handler runs while the page step is still being carried out. The value it sets has to
    // remain, not the position the step was heading for.
    QObject::connect(&bar, &ScrollBar::scrolled, [&](ScrollCode, int) { bar.setValue(1234); });
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 1234);
}

TEST(EditBoxTest, ChangeComesForTypingAndForTheProgram) {
    EditBox edit;
    QSignalSpy changed(&edit, &EditBox::changed);
    edit.setText(QStringLiteral("s"));
    QTest::keyClicks(&edit, QStringLiteral("ch"));
    // One for setText() and two for the letters; unlike editChanged of the combo box, this signal
    // does not tell program and user apart.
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
    // While an answerer is set, no window opens: the function gets the request and its return
    // value becomes the result of messageBox().
    setMessageBoxAnswerer([&](const MessageBoxRequest& request) {
        seen = request;
        return int(IdCancel);
    });
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("Error %1").arg(-3), QStringLiteral("Info"),
                         MessageButtons::OkCancel),
              IdCancel);
    // Must come before the test ends: the function refers to the local variable seen, and the next
    // test needs a real window.
    setMessageBoxAnswerer(nullptr);
    EXPECT_EQ(seen.text, QStringLiteral("Error -3"));
    EXPECT_EQ(seen.caption, QStringLiteral("Info"));
    EXPECT_EQ(seen.buttons, MessageButtons::OkCancel);
}

TEST(MessageBoxTest, ShownBoxReturnsTheButtonPressed) {
    // messageBox() returns only after a button is pressed, so the key press is queued beforehand
    // and runs once the box waits for input. Return presses its default button, OK.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("text"), QStringLiteral("caption")), IdOk);
}

TEST(WaitCursorTest, ShowsTheWaitCursorForItsScope) {
    // Starts from no override cursor, otherwise the last check could not show that the outer scope
    // removed its own.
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

// A dialog on template 131 that counts how often it is initialised and keeps the commands sent to
// it, in order.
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
    // The window exists only while the dialog runs, so the button is looked up when the timer
    // fires and not before runModal().
    QTimer::singleShot(0, [&] { dialog.control<PushButton>(2)->click(); });
    EXPECT_EQ(dialog.runModal(), IdCancel);
    EXPECT_FALSE(dialog.hasWindow());
    // The same object is run a second time and makes a new window, which is why the count of
    // initialisations below is 2.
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
    // For a modeless dialog this destroys the window at once; no modal loop has to end first.
    dialog.endDialog(IdOk);
    EXPECT_FALSE(dialog.hasWindow());
}

TEST(PopupMenuTest, MenuResourceItemsCanBeReplacedAndTheChoiceGoesToTheOwner) {
    auto menu = PopupMenu::load(126);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemCount(), 1);
    EXPECT_EQ(menu->itemCommand(0), 40004);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("aufblättern"));
    // Arguments are position, command, text and whether the item is enabled. Position 1 lies
    // beyond the only item, so the call further down changes nothing and returns false.
    EXPECT_TRUE(menu->modifyItem(0, 40004, QStringLiteral("Zweig auf- oder zuklappen"), false));
    EXPECT_FALSE(menu->isItemEnabled(0));
    EXPECT_FALSE(menu->modifyItem(1, 1, QString(), true));
    EXPECT_EQ(PopupMenu::load(127), nullptr);

    // The item was disabled above and could not be picked from the menu that way.
    menu->modifyItem(0, 40004, QStringLiteral("unfold"), true);
    IndexDialog owner;
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // The menu opens with no item marked; Down marks the first, Return picks it.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    // The choice is both returned and sent to the owner's OnCommand, which works here although the
    // owner never opened a window.
    EXPECT_EQ(menu->track(QPoint(50, 50), &owner), 40004);
    EXPECT_EQ(owner.commands, std::vector<int>{40004});
}

} // namespace
} // namespace falbrix
