#include "exception_frames.h"

#include <QtGlobal>

namespace falbrix::host {

void ExceptionFrames::push(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore) {
    if (frame && restore) {
        frames_.push_back({frame, restore});
    }
}

void ExceptionFrames::pop() {
    if (!frames_.empty()) {
        frames_.pop_back();
    }
}

void ExceptionFrames::truncate(size_t depth) {
    if (depth < frames_.size()) {
        frames_.resize(depth);
    }
}

void ExceptionFrames::fail(int32_t error, const char* operation, const char* reason) {
    qWarning("falbrix-viewer: %s failed: %s", operation, reason);
    if (frames_.empty()) {
        return;
    }
    const Frame innermost = frames_.back();
    innermost.frame->error = error;
    innermost.restore(innermost.frame);
}

} // namespace falbrix::host
