/*
 * Works out control rectangles from a page size by arithmetic alone; moving the windows is left to
 * the caller. The search page takes two passes over one vector: the first sets the children in
 * rows, the second uses the last row number to size the result list and put the status below it.
 */
#include "plugin/settings/navigator_page_layout.h"

#include <algorithm>

namespace falbrix {
namespace {

constexpr int kSettingsPageMaxExtent = 440;
constexpr int kPictureAreaLeft = 14;
constexpr int kPictureAreaTop = 100;
constexpr int kPictureAreaWidthMargin = 16;

constexpr int kFlowLeft = 8;
constexpr int kFlowGap = 7;
constexpr int kFlowTop = 10;
constexpr int kFlowRowPitch = 29;
constexpr int kFlowMaxWidth = 500;
constexpr int kResultListWidthMargin = 15;
constexpr int kResultListHeightMargin = 12;
constexpr int kStatusGap = 2;

} // namespace

// The button moves the area down without shortening it: a page of 600 x 300 with a button of 20
// gives y 120, width 440 - 16 = 424 and height 200.
Rect SettingsPageLayout(Size page, std::optional<int> applyButtonHeight) {
    const int width = std::min(page.width, kSettingsPageMaxExtent);
    const int height = std::min(page.height, kSettingsPageMaxExtent);
    const int buttonHeight = applyButtonHeight.value_or(0);
    return Rect{kPictureAreaLeft, kPictureAreaTop + buttonHeight,
                std::max(0, width - kPictureAreaWidthMargin),
                std::max(0, height - kPictureAreaTop)};
}

void SearchPageLayout(Size page, std::vector<PageChild>& children) {
    if (children.empty()) {
        return;
    }
    const auto isStatus = [](const PageChild& child) { return child.controlId == kSearchStatusId; };
    const int flowWidth = std::min(page.width, kFlowMaxWidth);
    int x = kFlowLeft + children.front().rect.width + kFlowGap;
    int row = 0;
    for (auto child = children.begin() + 1; child != children.end(); ++child) {
        if (isStatus(*child)) {
            continue;
        }
        // Reaching the limit exactly wraps too: in a flow 300 wide, a child of 92 at x 208 goes to
        // x 8 of the next row.
        if (x + child->rect.width >= flowWidth) {
            ++row;
            x = kFlowLeft;
        }
        child->rect.x = x;
        child->rect.y = kFlowTop + kFlowRowPitch * row;
        x += child->rect.width + kFlowGap;
    }
    const auto status = std::find_if(children.begin(), children.end(), isStatus);
    const int statusRoom = status == children.end() ? 0 : status->rect.height + kStatusGap;
    for (PageChild& child : children) {
        if (child.controlId == kResultListId) {
            child.rect.width = std::max(0, page.width - kResultListWidthMargin);
            // With height 400, last row 2 and a status 20 high this is 400 - (58 + 12) - 22 = 308.
            // A list in that row runs from 68 to 376, the status from 378 to 398.
            child.rect.height = std::max(
                0, page.height - (kFlowRowPitch * row + kResultListHeightMargin) - statusRoom);
            if (status != children.end()) {
                status->rect.x = child.rect.x;
                status->rect.y = child.rect.y + child.rect.height + kStatusGap;
                status->rect.width = child.rect.width;
            }
        }
    }
}

} // namespace falbrix
