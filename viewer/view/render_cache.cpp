#include "render_cache.h"

#include <algorithm>

namespace falbrix::view {

std::optional<QImage> RenderCache::find(const RenderKey& key) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.key == key; });
    if (found == entries_.end()) {
        return std::nullopt;
    }
    entries_.splice(entries_.begin(), entries_, found);
    return entries_.front().image;
}

bool RenderCache::contains(const RenderKey& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.key == key; });
}

std::optional<QImage> RenderCache::findAnyScale(int page) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.key.page == page; });
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return found->image;
}

void RenderCache::insert(const RenderKey& key, const QImage& image) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.key == key; });
    if (found != entries_.end()) {
        usedBytes_ -= static_cast<size_t>(found->image.sizeInBytes());
        entries_.erase(found);
    }
    entries_.push_front({key, image});
    usedBytes_ += static_cast<size_t>(image.sizeInBytes());
    while (usedBytes_ > budgetBytes_ && entries_.size() > 1) {
        usedBytes_ -= static_cast<size_t>(entries_.back().image.sizeInBytes());
        entries_.pop_back();
    }
}

} // namespace falbrix::view
