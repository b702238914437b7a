/*
 * Walks the user through the index words and hands back the one taken. The current place lives in
 * m_pager: the handlers for scrolling, keys, clicks and typing move the pager first and then
 * redraw from it with showPage or showPosition, so list, scroll bar and position number agree.
 * m_updating marks changes the dialog makes itself, so that their notifications are not taken for
 * the user's. OnInitDialog has to make the pager before a handler runs, since they go straight to
 * it.
 */
#include "plugin/search/ui/index_word_dialog.h"

#include "common/text_qt/qt_codepage.h"
#include "plugin/framework/report_list.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/settings/ui/language_text.h"

#include <QKeyEvent>

namespace falbrix {
namespace {

constexpr int kColumnWidth = 200;

// What a key pressed in the word list puts into the prefix box: a letter key its small letter,
// a digit key its digit.
std::optional<QChar> prefixCharacter(int key) {
    // The letter is found by its distance from A: Qt::Key_C is 2 above Qt::Key_A and gives 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar('0' + (key - Qt::Key_0));
    return std::nullopt;
}

} // namespace

CIndexWordDialog::CIndexWordDialog(PageContext context) : Dialog(kTemplate), m_context(context) {}

// widget() is the context object of each connection, so Qt drops them when the window is destroyed
// and no lambda runs on controls that are gone.
void CIndexWordDialog::BindNotifications() {
    auto* list = control<ReportList>(kWordList);
    QObject::connect(list, &ReportList::rowClicked, widget(),
                     [this](int row) { OnWordClicked(row); });
    QObject::connect(list, &ReportList::rowDoubleClicked, widget(),
                     [this](int row) { OnWordDoubleClicked(row); });
    QObject::connect(list, &ReportList::itemChanged, widget(),
                     [this](const ItemChange& change) { OnWordChanged(change.row); });
    QObject::connect(list, &ReportList::keyDown, widget(),
                     [this](int key) { OnWordListKeyDown(key); });
    auto* prefix = control<EditBox>(kPrefixBox);
    QObject::connect(prefix, &EditBox::changed, widget(), [this] { OnPrefixChanged(); });
    QObject::connect(prefix, &EditBox::focusLost, widget(), [this] { OnPrefixFocusLost(); });
    QObject::connect(control<ScrollBar>(kScrollBar), &ScrollBar::scrolled, widget(),
                     [this](ScrollCode code, int position) { OnScroll(code, position); });
}

bool CIndexWordDialog::OnInitDialog() {
    setTitle(languageText(m_context.language, 41));
    m_context.activation.pageActivated(this);
    Dialog::OnInitDialog();
    // The cancel button speaks the user's language too; a language file without the text
    // leaves the template's.
    if (!m_context.language.text(kCancelText).empty())
        setItemText(IdCancel, languageText(m_context.language, kCancelText));
    control<ReportList>(kWordList)->insertColumn(0, languageText(m_context.language, 42),
                                                 kColumnWidth);
    const CollectionData& data = m_context.collection.data;
    // emplace replaces the pager of an earlier opening, so browsing starts afresh on the word list
    // the collection has now. It has to stand before showPage, which reads the page from it.
    m_pager.emplace(data.wordList(), data.wordCount());
    control<ScrollBar>(kScrollBar)->setRange(0, IndexWordPager::kScrollRange);
    setItemText(kWordCount, QString::number(m_pager->wordCount()));
    showPage();
    focusItem(kWordList);
    return true;
}

// Rebuilds the list from the pager. Emptying, filling and selecting can raise itemChanged; without
// m_updating, OnWordChanged would move the pager's selection to a row that is just being filled
// in, before the pager's own row is selected.
void CIndexWordDialog::showPage() {
    m_updating = true;
    auto* list = control<ReportList>(kWordList);
    list->deleteAllItems();
    int row = 0;
    for (const std::string_view word : m_pager->pageWords())
        list->insertItem(row++, cp1252ToQString(word), -1);
    const unsigned both = RowState::Focused | RowState::Selected;
    list->setItemState(m_pager->selectedRow(), both, both);
    control<ScrollBar>(kScrollBar)->setValue(m_pager->scrollPosition());
    showPosition();
    m_updating = false;
}

void CIndexWordDialog::showPosition() {
    setItemText(kPosition, QString::number(m_pager->selectedPosition()));
}

// The flag ends as false, whatever it was before, so a call from inside showPage would end that
// method's guard too early.
void CIndexWordDialog::clearPrefix() {
    m_updating = true;
    control<EditBox>(kPrefixBox)->clear();
    m_updating = false;
}

// Moves the pager by the scroll code, then redraws. A prefix typed earlier no longer fits the new
// place, so it goes first.
void CIndexWordDialog::OnScroll(ScrollCode code, int position) {
    clearPrefix();
    switch (code) {
    case ScrollCode::LineUp:
        m_pager->lineUp();
        break;
    case ScrollCode::LineDown:
        m_pager->lineDown();
        break;
    case ScrollCode::PageUp:
        m_pager->pageUp();
        break;
    case ScrollCode::PageDown:
        m_pager->pageDown();
        break;
    case ScrollCode::ThumbTrack:
        m_pager->thumbTrack(position);
        break;
    default:
        // The bar moved itself (to the top, the bottom, where the box was let go): it shows
        // the page's place again.
        control<ScrollBar>(kScrollBar)->setValue(m_pager->scrollPosition());
        return;
    }
    showPage();
    focusItem(kWordList);
}

void CIndexWordDialog::OnWordClicked(int row) {
    if (row < 0)
        return;
    m_pager->selectRow(row);
    showPosition();
}

void CIndexWordDialog::OnWordDoubleClicked(int row) {
    if (row < 0)
        return;
    // OnOK takes the word from the pager, not from the list, so the pager has to know the row
    // before.
    m_pager->selectRow(row);
    OnOK();
}

// Follows selection changes made in the list itself, such as an arrow key within the page; those
// caused by showPage are passed over.
void CIndexWordDialog::OnWordChanged(int row) {
    if (m_updating)
        return;
    m_pager->selectRow(row);
    showPosition();
}

// Page keys turn the page, and an arrow does so only at the edge: Up on row 0, or Down on the last
// row, which is 19 with twenty words to a page. An arrow on a row between is left to the list.
void CIndexWordDialog::OnWordListKeyDown(int key) {
    clearPrefix();
    const int lastRow = IndexWordPager::kPageSize - 1;
    if (key == Qt::Key_PageDown) {
        m_pager->pageDown();
        showPage();
    } else if (key == Qt::Key_PageUp) {
        m_pager->pageUp();
        showPage();
    } else if (key == Qt::Key_Down && m_pager->selectedRow() == lastRow) {
        m_pager->lineDown();
        showPage();
    } else if (key == Qt::Key_Up && m_pager->selectedRow() == 0) {
        m_pager->lineUp();
        showPage();
    } else if (const std::optional<QChar> typed = prefixCharacter(key)) {
        // m_updating is false here, so the new text reaches OnPrefixChanged and starts a search.
        control<EditBox>(kPrefixBox)->setText(QString(*typed));
    }
    showPosition();
    auto* prefix = control<EditBox>(kPrefixBox);
    // With the caret behind the text, the next letter typed extends the prefix instead of
    // replacing it.
    prefix->setFocus(Qt::OtherFocusReason);
    prefix->end(false);
}

void CIndexWordDialog::OnPrefixChanged() {
    if (m_updating)
        return;
    // The words are kept in Windows-1252, so the typed text is converted before the pager compares
    // it. When the result sends the focus from the box to the list, OnPrefixFocusLost empties the
    // box.
    const bool onLastPage =
        m_pager->searchPrefix(qStringToCp1252(control<EditBox>(kPrefixBox)->text()));
    showPage();
    if (onLastPage)
        focusItem(kWordList);
}

void CIndexWordDialog::OnPrefixFocusLost() {
    if (hasWindow()) // not while the window goes
        clearPrefix();
}

// Without a word, the base OnOK is not reached and the dialog stays open. The word is copied out
// of the pager's view, so the caller can use it after the dialog has ended.
void CIndexWordDialog::OnOK() {
    const std::optional<std::string_view> word = m_pager ? m_pager->selectedWord() : std::nullopt;
    if (!word)
        return; // an empty word list offers nothing to take
    m_chosenWord = std::string(*word);
    Dialog::OnOK();
}

} // namespace falbrix
