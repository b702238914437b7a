/*
 * Wraps a QMenu whose actions carry their command numbers as data, so items are found by position
 * and answered by number. load fills a new menu from a resource through appendItem, and track runs
 * the menu and passes the chosen number on to the owner. Command 0 stands for no choice, so an
 * item numbered 0 is never sent.
 */
#include "plugin/framework/popup_menu.h"

#include "plugin/framework/dialog_window.h"
#include "plugin/resources/menu_resources.h"

namespace falbrix {

PopupMenu::PopupMenu() = default;

std::unique_ptr<PopupMenu> PopupMenu::load(int menuNumber, int popupPosition) {
    const MenuResource* resource = menuResource(menuNumber);
    if (!resource || popupPosition < 0 ||
        popupPosition >= static_cast<int>(resource->popups.size()))
        return nullptr;
    auto popup = std::make_unique<PopupMenu>();
    const PopupResource& source = resource->popups[static_cast<size_t>(popupPosition)];
    popup->m_menu.setTitle(source.text);
    for (const MenuItemResource& item : source.items)
        popup->appendItem(item.command, item.text);
    return popup;
}

void PopupMenu::appendItem(int command, const QString& text, bool enabled) {
    QAction* action = m_menu.addAction(text);
    action->setData(command);
    action->setEnabled(enabled);
}

// Positions count from 0 over the menu's present actions, including those added through menu().
// Outside that range the result is nullptr, which the callers turn into false, 0 or an empty text.
QAction* PopupMenu::actionAt(int position) const {
    const QList<QAction*> actions = m_menu.actions();
    return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

bool PopupMenu::modifyItem(int position, int command, const QString& text, bool enabled) {
    QAction* action = actionAt(position);
    if (!action)
        return false;
    action->setText(text);
    action->setData(command);
    action->setEnabled(enabled);
    return true;
}

int PopupMenu::itemCount() const {
    return static_cast<int>(m_menu.actions().size());
}

int PopupMenu::itemCommand(int position) const {
    const QAction* action = actionAt(position);
    return action ? action->data().toInt() : 0;
}

QString PopupMenu::itemText(int position) const {
    const QAction* action = actionAt(position);
    return action ? action->text() : QString();
}

bool PopupMenu::isItemEnabled(int position) const {
    const QAction* action = actionAt(position);
    return action && action->isEnabled();
}

int PopupMenu::track(const QPoint& screenPoint, DialogWindow* owner) {
    // exec blocks until the menu closes and returns null when it was dismissed.
    const QAction* chosen = m_menu.exec(screenPoint);
    const int command = chosen ? chosen->data().toInt() : 0;
    if (command && owner)
        owner->sendCommand(command);
    return command;
}

} // namespace falbrix
