// The most recently used page images of one page view, within a memory budget.
#pragma once

#include <QImage>
#include <QRect>

#include <cstddef>
#include <list>
#include <optional>
#include <vector>

namespace falbrix::view {

// A page at a scale, turned clockwise by quarters, whole or a tile of it; the scale is kept in
// thousandths so that equal zooms compare equal.
struct RenderKey {
    RenderKey() = default;
    RenderKey(int page, int scaleMilli, int quarterTurns = 0, QRect tile = {})
        : page(page), scaleMilli(scaleMilli), quarterTurns(quarterTurns), tile(tile) {}

    int page = 0;
    int scaleMilli = 0;
    int quarterTurns = 0;
    // The part of the page's image, in its pixels; empty for the whole page.
    QRect tile;
    bool operator==(const RenderKey& other) const {
        return page == other.page && scaleMilli == other.scaleMilli &&
               quarterTurns == other.quarterTurns && tile == other.tile;
    }
};

struct RenderedImage {
    RenderKey key;
    QImage image;
};

class RenderCache {
public:
    explicit RenderCache(size_t budgetBytes) : m_budgetBytes(budgetBytes) {}

    // Marks the image as just used.
    std::optional<QImage> find(const RenderKey& key);
    bool contains(const RenderKey& key) const;
    // The most recently used image of the page so turned, at whatever scale: a stand-in while
    // the right one renders.
    std::optional<QImage> findAnyScale(int page, int quarterTurns) const;
    // The images of the page so turned at other scales than `scaleMilli`, whole or tiles, the
    // least recently used first: the stand-ins of a page that comes in tiles.
    std::vector<RenderedImage> standIns(int page, int quarterTurns, int scaleMilli) const;
    // Drops the least recently used images beyond the budget; the newest always stays.
    void insert(const RenderKey& key, const QImage& image);
    size_t usedBytes() const { return m_usedBytes; }
    // A smaller budget drops the least recently used images at once.
    void setBudget(size_t bytes);

private:
    void dropBeyondBudget();

    size_t m_budgetBytes;
    size_t m_usedBytes = 0;
    std::list<RenderedImage> m_entries; // most recently used first
};

} // namespace falbrix::view
