// The navigator's keyword register page (dialog 143): the keywords of what the contents page
// chose last, under their headings; choosing a line opens its document at its page.
#pragma once

#include "property_page.h"

namespace falbrix {

class Plugin;

class CRegCtrl : public PropertyPage {
public:
    static constexpr int kTemplate = 143;
    static constexpr int kTree = 1036;

    explicit CRegCtrl(Plugin& plugin);

    // The navigator closes: the register is emptied and the built selection forgotten.
    void onNavigatorClose();

private:
    Plugin& m_plugin;
};

} // namespace falbrix
