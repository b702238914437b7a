// The plain controls of the dialog templates: buttons, check boxes, static texts and pictures,
// edit boxes and progress bars.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace falbrix {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    // Shows the bitmap instead of the text, centred.
    void setBitmap(const QPixmap& bitmap);
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};

class StaticText : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A static picture takes the size of its bitmap, anchored at its top-left corner.
class Picture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setBitmap(const QPixmap& bitmap);
};

class EditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);

signals:
    // The text changed, by the user or by the program.
    void changed();
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    // Positions outside the range are clamped into it, so the bar shows as empty or full.
    void setPosition(int position);
    int position() const { return value(); }
};

} // namespace falbrix
