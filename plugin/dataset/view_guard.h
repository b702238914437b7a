// Mapped views that survive their file being shortened under them. A data set file cut short
// while it is mapped (a smaller data set copied over it with cp or rsync --inplace, a
// truncation) makes every read of a page beyond its new end raise SIGBUS, which would end the
// viewer. While a view is guarded, such a page is replaced by one of zeros, which the readers
// take as they take any damaged data set, and the view is marked as having lost pages; the
// navigator then closes the collection. Reads in place cost nothing more: only a page that has
// lost its file goes through the guard, once.
#pragma once

#include <cstddef>

namespace falbrix {

class ViewGuard {
public:
    ViewGuard() = default;
    // Guards the view from first for size bytes until the guard goes; the view must stay mapped
    // meanwhile. With every place of the process's guards taken, the view goes unguarded.
    ViewGuard(void* first, size_t size);
    ~ViewGuard();
    ViewGuard(ViewGuard&& other) noexcept;
    ViewGuard& operator=(ViewGuard&& other) noexcept;

    bool isGuarding() const { return m_slot >= 0; }
    // Whether a page of the view lost its file and reads as zeros now.
    bool lostPages() const;

private:
    void release();

    int m_slot = -1;
};

} // namespace falbrix
