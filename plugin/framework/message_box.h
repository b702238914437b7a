// Message boxes, and a way for tests to answer them without showing them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace falbrix {

enum class MessageButtons { Ok, OkCancel, YesNo };

struct MessageBoxRequest {
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
};

// Shows a modal message box and returns the button pressed as a DialogResult (IdOk, IdCancel,
// IdYes, IdNo).
int messageBox(QWidget* parent, const QString& text, const QString& caption,
               MessageButtons buttons = MessageButtons::Ok);

// While an answerer is set, message boxes are not shown: it receives each request and its
// return value is the button pressed. Setting it again replaces it; an empty one shows boxes.
using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

} // namespace falbrix
