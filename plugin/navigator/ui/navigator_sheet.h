// The navigator window: a modeless sheet with the search, contents, keyword register and
// settings pages, of which only the settings page shows until a collection is open. It keeps
// its pages in shape on resize, applies a single collection by itself shortly after it opens,
// shows hover tips over the controls and runs the close sequence.
#pragma once

#include "plugin/framework/property_sheet.h"
#include "plugin/navigation/ui/contents_page.h"
#include "plugin/navigation/ui/register_page.h"
#include "plugin/navigator/ui/hover_tip.h"
#include "plugin/search/ui/search_page.h"
#include "plugin/settings/ui/settings_page.h"
#include "plugin/viewer/page_context.h"

#include <QIcon>
#include <QPoint>
#include <cstdint>
#include <memory>

namespace falbrix {

class Plugin;

class CAllControlsSheet : public PropertySheet, public CollectionPages, public PageActivation {
public:
    static constexpr int kIcon = 128;
    static constexpr int kApplyTick = 5;
    static constexpr int kMaximumTicks = 10;
    static constexpr std::uint32_t kTipRestMilliseconds = 600;
    static constexpr QPoint kTipOffset{10, 20};
    static constexpr QSize kMinimumSize{330, 300};

    // The title (texts 37 and 45) takes the caption's place; the window is made by create().
    explicit CAllControlsSheet(Plugin& plugin,
                               TipEnvironment environment = TipEnvironment::system());

    void ShowCollectionPages() override;
    void RemoveCollectionPages() override;
    bool IndexAgain(const CollectionEntry& entry, const std::string& title,
                    bool outlineKeywords) override;
    // Opens a collection of the list, as the settings page's button does without asking
    // whether its folder changed; a single listed collection is then not applied again by
    // the timer.
    void openCollection(const CollectionEntry& entry);
    void pageActivated(const DialogWindow* page) override { m_lastActivatedPage = page; }
    // The whole close sequence; the window's share of it is closeWindow.
    void CloseNavigator();
    // What the close sequence does to this window: timer, pages, tick count, the window.
    void closeWindow();

    CSearchCtrlPage& searchPage() { return m_searchPage; }
    CNavCtrl& contentsPage() { return m_contentsPage; }
    CRegCtrl& registerPage() { return m_registerPage; }
    CConfCtrlPage& settingsPage() { return m_settingsPage; }
    // The tip shown last, or nullptr; it ends itself.
    const CHoverTip* tipWindow() const { return m_tipWindow.get(); }
    int tickCount() const { return m_tickCount; }
    // The page, or page dialog, initialised or activated last; tips show only while it is the
    // page in front.
    const DialogWindow* lastActivatedPage() const { return m_lastActivatedPage; }

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;
    void OnTimer(int number) override;
    void OnClose() override;

private:
    // What the sheet hands each of its pages.
    PageContext pageContext(Plugin& plugin);
    void followCursor();
    // A data set changed on disk while open (cut short, written over) is closed once nothing
    // of ours waits in a dialog or menu, before its pages read on in what is left of it.
    bool collectionChangedOnDisk() const;
    void closeChangedCollection();
    // The tip text for the control under the cursor, empty for none.
    QString tipText(int controlId, QPoint point) const;

    Plugin& m_plugin;
    const LanguageTable& m_language;
    const OpenCollection& m_collection;
    const DialogWindow* m_lastActivatedPage = nullptr;
    // What the contents page chose last, for the register page.
    ContentsSelection m_contentsSelection;
    CSearchCtrlPage m_searchPage;
    CNavCtrl m_contentsPage;
    CRegCtrl m_registerPage;
    CConfCtrlPage m_settingsPage;
    std::unique_ptr<CHoverTip> m_tipWindow;
    bool m_tipShown = false;
    std::uint32_t m_restStart = 0;
    QPoint m_restPoint;
    int m_tickCount = 0;
    QIcon m_icon;
    TipEnvironment m_environment;
};

} // namespace falbrix
