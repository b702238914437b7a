// The most recently used page images of one page view, within a memory budget.
#pragma once

#include <QImage>

#include <cstddef>
#include <list>
#include <optional>

namespace falbrix::view {

// A page at a scale, turned clockwise by quarters; the scale is kept in thousandths so that
// equal zooms compare equal.
struct RenderKey {
    int page = 0;
    int scaleMilli = 0;
    int quarterTurns = 0;
    bool operator==(const RenderKey& other) const {
        return page == other.page && scaleMilli == other.scaleMilli &&
               quarterTurns == other.quarterTurns;
    }
};

class RenderCache {
public:
    explicit RenderCache(size_t budgetBytes) : m_budgetBytes(budgetBytes) {}

    // Marks the image as just used.
    std::optional<QImage> find(const RenderKey& key);
    bool contains(const RenderKey& key) const;
    // Any image of the page so turned, at whatever scale: a stand-in while the right one
    // renders.
    std::optional<QImage> findAnyScale(int page, int quarterTurns) const;
    // Drops the least recently used images beyond the budget; the newest always stays.
    void insert(const RenderKey& key, const QImage& image);
    size_t usedBytes() const { return m_usedBytes; }
    // A smaller budget drops the least recently used images at once.
    void setBudget(size_t bytes);

private:
    void dropBeyondBudget();

    struct Entry {
        RenderKey key;
        QImage image;
    };
    size_t m_budgetBytes;
    size_t m_usedBytes = 0;
    std::list<Entry> m_entries; // most recently used first
};

} // namespace falbrix::view
