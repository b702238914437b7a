// A page of a property sheet. The page object lives as long as its owner; its window is made
// when the sheet first shows the page (OnInitDialog runs then) and destroyed when the page is
// removed, so a page added again runs OnInitDialog again.
#pragma once

#include "plugin/framework/dialog_window.h"

namespace falbrix {

class PropertySheet;

class PropertyPage : public DialogWindow {
public:
    PropertyPage(int templateId, const QString& caption);
    ~PropertyPage() override;

    // The tab text, taken when the page is made.
    const QString& caption() const { return m_caption; }
    // The sheet the page was added to, or nullptr.
    PropertySheet* sheet() const { return m_sheet; }

    // The page becomes the active page (after OnInitDialog on its first showing); false keeps
    // the sheet from showing it.
    virtual bool OnSetActive();
    // The page stops being the active page; false keeps it active.
    virtual bool OnKillActive();

private:
    friend class PropertySheet;
    bool createPageWindow(QWidget* sheetWidget);

    QString m_caption;
    PropertySheet* m_sheet = nullptr;
};

} // namespace falbrix
