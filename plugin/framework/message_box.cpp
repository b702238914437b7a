#include "plugin/framework/message_box.h"

#include "plugin/framework/dialog.h"

#include <QMessageBox>

namespace falbrix {
namespace {

// Starts empty, which means boxes are shown; returned by reference so that the setter can replace
// it.
MessageBoxAnswerer& answerer() {
    static MessageBoxAnswerer current;
    return current;
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Qt centres a box before it has laid itself out; shown, it has its size, and goes to the middle
// of the window it belongs to (inside the frames, which the same window manager draws alike).
void centreOn(QWidget& box, const QWidget& window) {
    QRect place(QPoint(), box.size());
    place.moveCenter(window.geometry().center());
    box.setGeometry(place);
}

int resultOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return IdCancel;
    case QMessageBox::Yes:
        return IdYes;
    case QMessageBox::No:
        return IdNo;
    // Covers Ok and any value not listed above.
    default:
        return IdOk;
    }
}

} // namespace

int messageBox(QWidget* parent, const QString& text, const QString& caption,
               MessageButtons buttons) {
    if (answerer())
        return answerer()(MessageBoxRequest{text, caption, buttons});
    QMessageBox box(QMessageBox::NoIcon, caption, text, standardButtons(buttons), parent);
    if (parent) {
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        centreOn(box, *parent->window());
    }
    return resultOf(box.exec());
}

void setMessageBoxAnswerer(MessageBoxAnswerer newAnswerer) {
    answerer() = std::move(newAnswerer);
}

} // namespace falbrix
