#include "combo_box.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace falbrix {

ComboBox::ComboBox(bool editable, bool sorted, QWidget* parent)
    : QComboBox(parent), m_sorted(sorted) {
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &ComboBox::editChanged);
}

int ComboBox::addString(const QString& text) {
    int index = count();
    if (m_sorted) {
        index = 0;
        while (index < count() && QString::compare(itemText(index), text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    insertItem(index, text);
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
    QComboBox::hidePopup();
    emit dropDownClosed();
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    QComboBox::keyPressEvent(event);
    // Enter belongs to the dialog's default button, as in any dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->ignore();
}

} // namespace falbrix
