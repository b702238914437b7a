// Page images are large and come and go with every page; the C library keeps what they leave
// behind for the next ones. Once paging pauses, that is handed back to the system.
#pragma once

namespace falbrix::view {

void returnFreedMemory();

} // namespace falbrix::view
