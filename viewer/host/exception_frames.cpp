/*
 * Keeps a stack of plug-in exception frames and reports a failed operation to the one on top,
 * after logging it. Pushes lacking a frame or procedure are ignored, as are pops of an empty
 * stack.
 */
#include "viewer/host/exception_frames.h"

#include <QtGlobal>

namespace falbrix::host {

void ExceptionFrames::push(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore) {
    if (frame && restore) {
        m_frames.push_back({frame, restore});
    }
}

void ExceptionFrames::pop() {
    if (!m_frames.empty()) {
        m_frames.pop_back();
    }
}

// Only ever shrinks the stack: with five frames, a depth of 2 drops three, while a depth of 7
// changes nothing.
void ExceptionFrames::truncate(size_t depth) {
    if (depth < m_frames.size()) {
        m_frames.resize(depth);
    }
}

void ExceptionFrames::fail(int32_t error, const char* operation, const char* reason) {
    qWarning("falbrix-viewer: %s failed: %s", operation, reason);
    if (m_frames.empty()) {
        return;
    }
    // A copy, because the restore procedure may push or pop frames and so invalidate a reference
    // into the vector. The error is stored first so that the procedure can read it.
    const Frame innermost = m_frames.back();
    innermost.frame->error = error;
    innermost.restore(innermost.frame);
}

} // namespace falbrix::host
