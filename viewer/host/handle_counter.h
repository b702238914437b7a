// The source of every handle the viewer gives out. One counter for all kinds, so that a handle
// of one kind is never taken for one of another.
#pragma once

#include <cstdint>

namespace falbrix::host {

class HandleCounter {
public:
    template <class Handle> Handle next() { return reinterpret_cast<Handle>(m_next++); }

private:
    uintptr_t m_next = 0x1000; // the fixed handles (the menu bar) stay below
};

} // namespace falbrix::host
