// The pointer-sized value a list row or tree item carries for its page.
#pragma once

#include <cstdint>

namespace falbrix {

using ItemData = std::intptr_t;

} // namespace falbrix
