#include "plugin/framework/combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace falbrix {

ComboBox::ComboBox(bool editable, bool sorted, QWidget* parent)
    : QComboBox(parent), m_sorted(sorted) {
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* edit = lineEdit()) {
        // What the user types is what is searched: no entry of the list completes it.
        setCompleter(nullptr);
        connect(edit, &QLineEdit::textEdited, this, &ComboBox::editChanged);
    }
}

int ComboBox::addString(const QString& text) {
    int index = count();
    if (m_sorted) {
        index = 0;
        while (index < count() && QString::compare(itemText(index), text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    // Qt selects the first entry put into an empty box; here adding selects nothing and leaves
    // the edit field as it is.
    const bool noneSelected = currentIndex() < 0;
    const QString shownText = currentText();
    {
        const QSignalBlocker blocker(this);
        insertItem(index, text);
        if (noneSelected && currentIndex() >= 0) {
            setCurrentIndex(-1);
            if (QLineEdit* edit = lineEdit())
                edit->setText(shownText);
        }
    }
    return index;
}

int ComboBox::findStringExact(const QString& text) const {
    for (int index = 0; index < count(); ++index) {
        if (itemText(index) == text)
            return index;
    }
    return -1;
}

void ComboBox::selectIndex(int index) {
    setCurrentIndex(index);
    if (index < 0 && lineEdit())
        lineEdit()->clear();
}

void ComboBox::setText(const QString& text) {
    if (QLineEdit* edit = lineEdit())
        edit->setText(text);
    else
        setCurrentIndex(findStringExact(text));
}

void ComboBox::setEditSelection(int start, int end) {
    if (QLineEdit* edit = lineEdit())
        edit->setSelection(start, end - start);
}

void ComboBox::hidePopup() {
    const bool wasOpen = view()->isVisible();
    QComboBox::hidePopup();
    // Qt closes the list first and takes the user's pick from it afterwards, in the same event;
    // the notification waits for the pick, so that a handler reads the new selection.
    if (wasOpen)
        QMetaObject::invokeMethod(this, &ComboBox::dropDownClosed, Qt::QueuedConnection);
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    QComboBox::keyPressEvent(event);
    // Enter belongs to the dialog's default button, as in any dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->ignore();
}

} // namespace falbrix
