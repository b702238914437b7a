/*
 * Keeps rendered images in a list ordered by use, with a running byte count that must match the
 * images in it. find() and insert() bring an image to the front, the other lookups leave the order
 * alone, and images over the budget go from the back.
 */
#include "viewer/view/render_cache.h"

#include <algorithm>

namespace falbrix::view {

std::optional<QImage> RenderCache::find(const RenderKey& key) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const RenderedImage& entry) { return entry.key == key; });
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    // Relinks the entry without copying it, so the front is now the image found.
    m_entries.splice(m_entries.begin(), m_entries, found);
    return m_entries.front().image;
}

bool RenderCache::contains(const RenderKey& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const RenderedImage& entry) { return entry.key == key; });
}

std::optional<QImage> RenderCache::findAnyScale(int page, int quarterTurns) const {
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const RenderedImage& entry) {
            return entry.key.page == page && entry.key.quarterTurns == quarterTurns;
        });
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    return found->image;
}

std::vector<RenderedImage> RenderCache::standIns(int page, int quarterTurns, int scaleMilli) const {
    std::vector<RenderedImage> found;
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->key.page == page && entry->key.quarterTurns == quarterTurns &&
            entry->key.scaleMilli != scaleMilli) {
            // The copies share their pixels with the cache and stay valid when it drops the entry.
            found.push_back(*entry);
        }
    }
    return found;
}

void RenderCache::insert(const RenderKey& key, const QImage& image) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const RenderedImage& entry) { return entry.key == key; });
    if (found != m_entries.end()) {
        // The replaced image's bytes come off first, or the key would be counted twice.
        m_usedBytes -= static_cast<size_t>(found->image.sizeInBytes());
        m_entries.erase(found);
    }
    m_entries.push_front({key, image});
    m_usedBytes += static_cast<size_t>(image.sizeInBytes());
    dropBeyondBudget();
}

void RenderCache::setBudget(size_t bytes) {
    m_budgetBytes = bytes;
    dropBeyondBudget();
}

void RenderCache::dropBeyondBudget() {
    // With a budget of 100 and images of 60, 50 and 30, newest first, 140 falls to 110 and then
    // 60. A single image of 150 stays.
    while (m_usedBytes > m_budgetBytes && m_entries.size() > 1) {
        m_usedBytes -= static_cast<size_t>(m_entries.back().image.sizeInBytes());
        m_entries.pop_back();
    }
}

} // namespace falbrix::view
