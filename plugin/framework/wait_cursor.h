// Shows the wait cursor for as long as the object lives.
#pragma once

namespace falbrix {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace falbrix
