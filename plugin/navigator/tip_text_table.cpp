#include "plugin/navigator/tip_text_table.h"

namespace falbrix {

std::optional<int> tipTextNumber(const TipPlace& place) {
    switch (place.controlId) {
    case 1031: // search button
        return 52;
    case 1036: // the search page's new-search button, the register page's tree
        if (place.activePage == NavigatorPage::Search)
            return 74;
        if (place.activePage == NavigatorPage::Register && place.x <= 50 && place.y <= 50)
            return 60;
        return std::nullopt;
    case 1054: // index word browser button
        return 54;
    case 1033: // query box, towards its right end
        return place.x >= 418 ? std::optional<int>(55) : std::nullopt;
    case 1032: // result list, its top part
        return place.y <= 105 ? std::optional<int>(56) : std::nullopt;
    case 1026: // "expand"
        return 57;
    case 1075: // search help
        return 65;
    case 1015: // contents tree
        if (place.y <= 50)
            return 59;
        return place.contentsItemChosen ? std::nullopt : std::optional<int>(58);
    case 1038: // collection box, towards its right end
        return place.x >= 370 ? std::optional<int>(61) : std::nullopt;
    case 1076: // language box
        return 75;
    case 1027: // apply
        return 62;
    case 1085: // ours: remove the chosen collection from the list
        return 44;
    default:
        return std::nullopt;
    }
}

} // namespace falbrix
