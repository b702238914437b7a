// The bar under the pages that finds a text in the current document: the box, the count of
// matches and the steps to the next and previous one.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace falbrix::app {

class DocumentWindow;

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // The document the bar finds in (nullptr: none); an open bar finds its text there too.
    void setDocument(DocumentWindow* document);
    // Shows the bar with its text selected, so typing replaces it.
    void open();
    // Hidden, the pages show no matches; they are kept, and opening the bar shows them again.
    void close();
    // The next or previous match, from the current one; an empty bar opens instead.
    void findNext();
    void findPrevious();

protected:
    // Enter in the box steps to the next match, Shift+Enter to the previous one.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void findTyped();
    void step(bool forward);
    void showCount();

    QLineEdit* m_box;
    QLabel* m_count;
    QToolButton* m_previous;
    QToolButton* m_next;
    QPointer<DocumentWindow> m_document;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace falbrix::app
