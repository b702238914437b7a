#include "plugin/framework/simple_controls.h"

#include <algorithm>

namespace falbrix {

void PushButton::setBitmap(const QPixmap& bitmap) {
    setText(QString());
    setIcon(QIcon(bitmap));
    setIconSize(bitmap.size());
}

void Picture::setBitmap(const QPixmap& bitmap) {
    setPixmap(bitmap);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(bitmap.size());
}

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &EditBox::changed);
}

void EditBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusLost();
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::setPosition(int position) {
    // QProgressBar ignores a value outside its range; clamping turns 120 into 100 instead of
    // leaving the old position.
    setValue(std::clamp(position, minimum(), maximum()));
}

} // namespace falbrix
