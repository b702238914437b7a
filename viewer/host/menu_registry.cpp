/*
 * Gives plug-ins handles to the viewer's menus and to the menus and items they create. Lookups by
 * name walk the live menu bar, while lookups by handle use the registry's own maps. Qt may destroy
 * a menu or action at any time, so the maps hold guarded pointers, and an entry whose object is
 * gone counts as unknown. When an item is chosen, its handle leads back to its record, which is
 * passed to the execute function given at construction.
 */
#include "viewer/host/menu_registry.h"

#include "viewer/host/viewer_shell.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace falbrix::host {

namespace {

// Depth first, comparing object names and not the titles the user sees. A menu is tested before
// the menus inside it, and the first match in that order wins.
QMenu* findMenuIn(const QList<QAction*>& actions, const QString& name) {
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            if (menu->objectName() == name) {
                return menu;
            }
            if (QMenu* inner = findMenuIn(menu->actions(), name)) {
                return inner;
            }
        }
    }
    return nullptr;
}

} // namespace

MenuRegistry::MenuRegistry(ViewerShell& shell, ExceptionFrames& frames, HandleCounter& handles,
                           Execute execute)
    : m_shell(shell), m_frames(frames), m_handles(handles), m_execute(std::move(execute)) {}

FalbrixMenubar MenuRegistry::menubarHandle() const {
    // One menu bar for the life of the viewer: a fixed value below the counted handles.
    return m_shell.viewerMenuBar() ? reinterpret_cast<FalbrixMenubar>(uintptr_t{0x100}) : nullptr;
}

bool MenuRegistry::isMenubar(FalbrixMenubar handle, const char* operation) {
    // The null test is needed because menubarHandle() itself answers nullptr when there is no menu
    // bar, and a null handle would then compare equal.
    if (!handle || handle != menubarHandle()) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such menu bar");
        return false;
    }
    return true;
}

FalbrixMenu MenuRegistry::findMenu(const QString& name) {
    QMenu* found = findMenuIn(m_shell.viewerMenuBar()->actions(), name);
    if (!found) {
        return nullptr;
    }
    // A menu that has a handle already keeps it, so looking up one name repeatedly gives equal
    // handles and does not grow the map.
    for (const auto& [handle, known] : m_menus) {
        if (known == found) {
            return handle;
        }
    }
    const auto handle = m_handles.next<FalbrixMenu>();
    m_menus[handle] = found;
    return handle;
}

bool MenuRegistry::nameTaken(const QString& name) const {
    if (findMenuIn(m_shell.viewerMenuBar()->actions(), name)) {
        return true;
    }
    // The walk above reaches only menus attached to the bar. The maps add the menus and items that
    // were created but not attached yet; entries whose object has been destroyed no longer hold
    // their name.
    for (const auto& [handle, known] : m_menus) {
        if (known && known->objectName() == name) {
            return true;
        }
    }
    for (const auto& [handle, item] : m_menuItems) {
        if (item.action && item.action->objectName() == name) {
            return true;
        }
    }
    return false;
}

FalbrixMenu MenuRegistry::newMenu(const QString& title, const QString& name) {
    // The menu bar as parent owns the menu and deletes it in the end, but this does not put the
    // menu in the bar: it stays invisible until it is added somewhere.
    auto* created = new QMenu(title, m_shell.viewerMenuBar());
    created->setObjectName(name);
    const auto handle = m_handles.next<FalbrixMenu>();
    m_menus[handle] = created;
    return handle;
}

QMenu* MenuRegistry::menu(FalbrixMenu handle, const char* operation) {
    const auto found = m_menus.find(handle);
    if (found == m_menus.end() || !found->second) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such menu");
        return nullptr;
    }
    return found->second;
}

FalbrixMenuItem MenuRegistry::newMenuItem(const QString& title, const QString& name, QMenu* submenu,
                                          char shortcut, FalbrixExtensionId owner) {
    auto* action = new QAction(title, m_shell.viewerMenuBar());
    action->setObjectName(name);
    action->setEnabled(submenu != nullptr);
    if (submenu) {
        action->setMenu(submenu);
    }
    if (shortcut) {
        // Upper-casing makes 'p' and 'P' both give Ctrl+P; a zero character leaves the item
        // without a shortcut.
        action->setShortcut(
            QKeySequence(Qt::CTRL | QChar::fromLatin1(shortcut).toUpper().unicode()));
    }
    const auto handle = m_handles.next<FalbrixMenuItem>();
    m_menuItems[handle] = MenuItem{action, owner};
    // The handle is captured rather than the record, so an execute procedure set after creation is
    // found when the item is triggered. With the action as context, the connection ends when the
    // action is destroyed.
    QObject::connect(action, &QAction::triggered, action, [this, handle] {
        const auto found = m_menuItems.find(handle);
        if (found == m_menuItems.end() || !found->second.execute) {
            return;
        }
        // A copy: the procedure may withdraw the item.
        const MenuItem item = found->second;
        m_execute(item);
    });
    return handle;
}

MenuRegistry::MenuItem* MenuRegistry::menuItem(FalbrixMenuItem handle, const char* operation) {
    const auto found = m_menuItems.find(handle);
    if (found == m_menuItems.end() || !found->second.action) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such menu item");
        return nullptr;
    }
    return &found->second;
}

void MenuRegistry::withdraw(FalbrixExtensionId extension) {
    for (auto item = m_menuItems.begin(); item != m_menuItems.end();) {
        if (item->second.extension == extension) {
            // Deleting the action also takes it out of the menus that show it. The guarded pointer
            // is null if Qt destroyed the action earlier, and deleting null does nothing.
            delete item->second.action.data();
            item = m_menuItems.erase(item);
        } else {
            ++item;
        }
    }
}

} // namespace falbrix::host
