/*
 * Reads and writes a fixed array of texts, with one range check shared by both.
 */
#include "plugin/settings/language_table.h"

namespace falbrix {
namespace {

bool isSlot(int n) {
    return n >= 0 && n < LanguageTable::kSlotCount;
}

} // namespace

const std::string& LanguageTable::text(int n) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string kNoText;
    return isSlot(n) ? m_slots[static_cast<std::size_t>(n)] : kNoText;
}

void LanguageTable::setText(int n, std::string text) {
    if (isSlot(n)) {
        m_slots[static_cast<std::size_t>(n)] = std::move(text);
    }
}

} // namespace falbrix
