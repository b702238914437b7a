/*
 * Drives the current document's find from a text box and shows how far it got. Typing, opening the
 * bar and changing the document all lead to findTyped, which starts a search only when the find
 * holds another text than the box. The buttons, Enter and the public next and previous calls lead
 * to step. The text searched for, the matches and the current one are kept by each document's
 * find, and showCount reads them back whenever that find signals.
 */
#include "viewer/app/find_bar.h"

#include "viewer/app/document_window.h"
#include "viewer/view/document_find.h"
#include "viewer/view/page_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace falbrix::app {

FindBar::FindBar(QWidget* parent)
    : QWidget(parent), m_box(new QLineEdit(this)), m_count(new QLabel(this)),
      m_previous(new QToolButton(this)), m_next(new QToolButton(this)) {
    setObjectName(QStringLiteral("FindBar"));
    m_box->setObjectName(QStringLiteral("FindBox"));
    m_box->setPlaceholderText(tr("Find in document"));
    m_box->setClearButtonEnabled(true);
    m_box->setMinimumWidth(240);
    m_count->setObjectName(QStringLiteral("FindCount"));
    m_previous->setObjectName(QStringLiteral("FindPrevious"));
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setToolTip(tr("Previous match (Shift+F3)"));
    m_next->setObjectName(QStringLiteral("FindNext"));
    m_next->setArrowType(Qt::DownArrow);
    m_next->setToolTip(tr("Next match (F3)"));
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("FindClose"));
    closeButton->setText(QStringLiteral("\u2715"));
    closeButton->setToolTip(tr("Close (Esc)"));
    closeButton->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(new QLabel(tr("Find:"), this));
    layout->addWidget(m_box);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_count);
    layout->addStretch(1);
    layout->addWidget(closeButton);

    // Each letter finds at once: the page texts are read once, so a new text costs only the
    // looking through them.
    connect(m_box, &QLineEdit::textEdited, this, [this] { findTyped(); });
    // The filter sees Enter before the box does, so that Shift can choose the direction.
    m_box->installEventFilter(this);
    connect(m_previous, &QToolButton::clicked, this, [this] { findPrevious(); });
    connect(m_next, &QToolButton::clicked, this, [this] { findNext(); });
    connect(closeButton, &QToolButton::clicked, this, [this] { close(); });
    hide();
    showCount();
}

void FindBar::setDocument(DocumentWindow* document) {
    // Without this a document shown twice would be connected twice, and finds of documents in
    // other tabs would go on refreshing the count.
    for (const QMetaObject::Connection& connection : m_connections) {
        disconnect(connection);
    }
    m_connections.clear();
    m_document = document;
    if (document) {
        view::DocumentFind* find = &document->find();
        m_connections.push_back(
            connect(find, &view::DocumentFind::matchesChanged, this, [this] { showCount(); }));
        m_connections.push_back(
            connect(find, &view::DocumentFind::currentChanged, this, [this] { showCount(); }));
        m_connections.push_back(
            connect(find, &view::DocumentFind::finished, this, [this] { showCount(); }));
        // The find takes over the bar's state, so a document left with its matches shown hides
        // them if the bar was closed in the meantime.
        find->setShown(isVisible());
        if (isVisible()) {
            findTyped();
        }
    }
    showCount();
}

void FindBar::open() {
    show();
    m_box->setFocus(Qt::ShortcutFocusReason);
    m_box->selectAll();
    if (m_document) {
        m_document->find().setShown(true);
    }
    findTyped();
}

void FindBar::close() {
    hide();
    if (m_document) {
        m_document->find().setShown(false);
        // The document hands the focus on to its page view, so the next keys go to the pages.
        m_document->setFocus();
    }
}

void FindBar::findNext() {
    step(true);
}

void FindBar::findPrevious() {
    step(false);
}

void FindBar::step(bool forward) {
    // A hidden bar opens even when it holds a text, so the first F3 brings it back and the second
    // one moves. Blanks alone count as empty.
    if (!isVisible() || m_box->text().trimmed().isEmpty()) {
        open();
        return;
    }
    if (!m_document) {
        return;
    }
    view::DocumentFind& find = m_document->find();
    // The matches at hand belong to another text, so a search for the box's text is started
    // instead of stepping through them.
    if (find.text() != m_box->text()) {
        findTyped();
        return;
    }
    if (forward) {
        find.next();
    } else {
        find.previous();
    }
}

void FindBar::findTyped() {
    if (!m_document) {
        return;
    }
    view::DocumentFind& find = m_document->find();
    // An unchanged text keeps its matches and the current one, so reopening the bar does not go
    // back to the first match from the current page.
    if (find.text() != m_box->text()) {
        find.start(m_box->text(), m_document->pageView()->currentPage());
    }
}

void FindBar::showCount() {
    const view::DocumentFind* find = m_document ? &m_document->find() : nullptr;
    const bool typed = find && !find->text().trimmed().isEmpty();
    const int count = typed ? static_cast<int>(find->matches().size()) : 0;
    m_previous->setEnabled(count > 0);
    m_next->setEnabled(count > 0);
    if (!typed) {
        m_count->clear();
    } else if (count == 0) {
        // No match while the search still runs is not yet an answer, so "No matches" waits for its
        // end.
        m_count->setText(find->isRunning() ? tr("Searching\u2026") : tr("No matches"));
    } else {
        // The current match counts from 0: index 2 among 12 matches reads "3 of 12", with an
        // ellipsis while more may come.
        const QString shown = tr("%1 of %2").arg(find->current() + 1).arg(count);
        m_count->setText(find->isRunning() ? shown + QStringLiteral("\u2026") : shown);
    }
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            step(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    // A line edit leaves Escape unhandled, so it arrives here from the box too. Taken here, it
    // does not reach the main window, where it would leave full screen.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace falbrix::app
