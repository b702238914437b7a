// A pop-up menu of numbered commands, loaded from a menu resource, whose chosen command goes to
// its owner window.
#pragma once

#include <QMenu>
#include <QString>
#include <memory>

namespace falbrix {

class DialogWindow;

class PopupMenu {
public:
    PopupMenu();
    // The pop-up at the position in the menu resource; nullptr when there is none.
    static std::unique_ptr<PopupMenu> load(int menuNumber, int popupPosition = 0);

    void appendItem(int command, const QString& text, bool enabled = true);
    // Replaces the item at the position; false when there is no such item.
    bool modifyItem(int position, int command, const QString& text, bool enabled);
    int itemCount() const;
    int itemCommand(int position) const;
    QString itemText(int position) const;
    bool isItemEnabled(int position) const;

    // Shows the menu at a screen point until the user chooses or dismisses it; a chosen command
    // goes to the owner's OnCommand. Returns the command, or 0.
    int track(const QPoint& screenPoint, DialogWindow* owner);
    QMenu& menu() { return m_menu; }

private:
    QAction* actionAt(int position) const;

    QMenu m_menu;
};

} // namespace falbrix
