#include "plugin/framework/message_box.h"

#include "plugin/framework/dialog.h"

#include <QMessageBox>

namespace falbrix {
namespace {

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

int resultOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return IdCancel;
    case QMessageBox::Yes:
        return IdYes;
    case QMessageBox::No:
        return IdNo;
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
    return resultOf(box.exec());
}

void setMessageBoxAnswerer(MessageBoxAnswerer newAnswerer) {
    answerer() = std::move(newAnswerer);
}

} // namespace falbrix
