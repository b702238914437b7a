// How the settings page and the search page rearrange their controls when the navigator is
// resized. Pixels; control positions are relative to the page's client area.
#pragma once

#include <optional>
#include <vector>

namespace falbrix {

struct Size {
    int width = 0;
    int height = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// One child window of a page: its control number and its current rectangle.
struct PageChild {
    int controlId = 0;
    Rect rect;
};

inline constexpr int kResultListId = 1032;
inline constexpr int kSearchStatusId = 1034;

// The rectangle of the settings page's picture area (control 1077) for a page of the given
// window size, below the apply button (control 1027) of the given height, if the page has one.
Rect SettingsPageLayout(Size page, std::optional<int> applyButtonHeight);

// Lets the search page's children (in dialog template order, hidden ones included) flow into
// rows of at most 500 pixels, first child left where it is, and gives the result list
// (control 1032) the rest of the page. The search status (control 1034) takes no place in the
// flow: it sits under the list, which gives up its height, so the list starts where it would
// without it. Sizes never go below 0.
void SearchPageLayout(Size page, std::vector<PageChild>& children);

} // namespace falbrix
