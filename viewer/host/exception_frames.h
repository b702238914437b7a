// The stack of plug-in exception frames, and what a failed operation does with it.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

#include <cstddef>
#include <vector>

namespace falbrix::host {

class ExceptionFrames {
public:
    void push(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore);
    void pop();
    size_t depth() const { return m_frames.size(); }
    // Drops the frames a callback left pushed.
    void truncate(size_t depth);
    // Calls the innermost frame's restore procedure, which may throw past the caller; returns
    // when there is no frame or the procedure returns.
    void fail(int32_t error, const char* operation, const char* reason);

private:
    struct Frame {
        FalbrixExceptionFrame* frame;
        FalbrixRestoreProc restore;
    };
    std::vector<Frame> m_frames;
};

} // namespace falbrix::host
