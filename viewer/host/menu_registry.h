// The menus and menu items plug-ins made or found, by handle: the viewer's menu bar, menus
// found in it by name, new menus and new menu items with their execute procedures.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"
#include "viewer/host/exception_frames.h"
#include "viewer/host/handle_counter.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>

class QAction;
class QMenu;

namespace falbrix::host {

class ViewerShell;

class MenuRegistry {
public:
    struct MenuItem {
        QPointer<QAction> action;
        FalbrixExtensionId extension;
        FalbrixExecuteProc execute = nullptr;
        void* clientData = nullptr;
    };
    // Runs a chosen item's execute procedure, inside the plug-in it belongs to.
    using Execute = std::function<void(const MenuItem& item)>;

    MenuRegistry(ViewerShell& shell, ExceptionFrames& frames, HandleCounter& handles,
                 Execute execute);

    FalbrixMenubar menubarHandle() const;
    // False, after failing through the frames, for any handle but the menu bar's.
    bool isMenubar(FalbrixMenubar handle, const char* operation);
    // A menu anywhere below the menu bar, by name; nullptr when there is none.
    FalbrixMenu findMenu(const QString& name);
    FalbrixMenu newMenu(const QString& title, const QString& name);
    QMenu* menu(FalbrixMenu handle, const char* operation);
    // An item that opens the sub-menu, or (without one) is disabled until it gets an execute
    // procedure.
    FalbrixMenuItem newMenuItem(const QString& title, const QString& name, QMenu* submenu,
                                char shortcut, FalbrixExtensionId owner);
    MenuItem* menuItem(FalbrixMenuItem handle, const char* operation);
    // A menu or item of the viewer or of a plug-in has this name already.
    bool nameTaken(const QString& name) const;
    // Deletes the items of an extension that leaves.
    void withdraw(FalbrixExtensionId extension);

private:
    ViewerShell& m_shell;
    ExceptionFrames& m_frames;
    HandleCounter& m_handles;
    Execute m_execute;
    std::map<FalbrixMenu, QPointer<QMenu>> m_menus;
    std::map<FalbrixMenuItem, MenuItem> m_menuItems;
};

} // namespace falbrix::host
