// Fills a table's slots once: FALBRIX_OFFER(table, Name) puts the procedure Name, checked
// against its typedef NameProc, into slot kNameSlot.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

#include <array>
#include <cstddef>

namespace falbrix::host {

template <size_t SlotCount> using TableSlots = std::array<FalbrixProc, SlotCount>;

} // namespace falbrix::host

#define FALBRIX_OFFER(table, Name)                                                                 \
    ((table)[k##Name##Slot] = reinterpret_cast<FalbrixProc>(static_cast<Name##Proc>(&Name)))
