// The numbered texts of the user interface, filled from a language file.
#pragma once

#include <array>
#include <string>

namespace falbrix {

class LanguageTable {
public:
    static constexpr int kSlotCount = 100;

    // The text in slot n: empty when nothing was loaded into it and for n outside 0 to 99.
    const std::string& text(int n) const;

    // Slots outside 0 to 99 do not exist; writing one does nothing.
    void setText(int n, std::string text);

private:
    std::array<std::string, kSlotCount> m_slots;
};

} // namespace falbrix
