// A window with a row of tabs, one property page per tab, of which one is shown at a time.
#pragma once

#include "plugin/framework/window.h"

#include <QFrame>
#include <QTabBar>
#include <vector>

namespace falbrix {

class PropertyPage;

class PropertySheet : public Window {
public:
    explicit PropertySheet(const QString& caption);
    ~PropertySheet() override;

    // Pages stay owned by the caller. A page is added at the end; adding does not activate it.
    void addPage(PropertyPage* page);
    // Destroys the page's window. When the active page goes, the page now at its position
    // (or the last page) becomes active. A page object destroyed while added leaves the sheet
    // without activating another: no page is active until setActivePage.
    void removePage(PropertyPage* page);
    void removePage(int index);
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* page(int index) const;
    int pageIndex(const PropertyPage* page) const;

    // Before the window exists this names the page shown first. Runs the old page's
    // OnKillActive, makes the new page's window if needed (OnInitDialog) and runs its
    // OnSetActive; false when a page refused or the index is not a page.
    bool setActivePage(int index);
    bool setActivePage(PropertyPage* page) { return setActivePage(pageIndex(page)); }
    PropertyPage* activePage() const;

    // Makes the modeless window and shows the start page. Returns false when it exists already.
    bool create(QWidget* parent = nullptr);
    QFrame* tabControl() const { return m_tabControl; }
    QTabBar* tabBar() const { return m_tabBar; }

protected:
    virtual bool OnInitDialog();
    // Lays out the tab control and the active page in the client area.
    void OnSize(int width, int height) override;
    // The page area inside the tab control for a client area of this size.
    QRect pageArea(int width, int height) const;

private:
    friend class PropertyPage;
    // Takes the page off the sheet and activates no other: a page that is being destroyed goes
    // this way, since its sheet may be half destroyed itself (pages owned as its members).
    void detachPage(int index);
    void syncTabs();
    void placePage(PropertyPage* page);

    QString m_caption;
    std::vector<PropertyPage*> m_pages;
    int m_active = -1;
    int m_startPage = 0;
    QPointer<QFrame> m_tabControl;
    QPointer<QTabBar> m_tabBar;
};

} // namespace falbrix
