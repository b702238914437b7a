/*
 * Folds repeated requests into one queued call.
 */
#include "viewer/view/posted_call.h"

namespace falbrix::view {

PostedCall::PostedCall(QObject* context, std::function<void()> call)
    : m_context(context), m_call(std::move(call)) {}

void PostedCall::post() {
    if (m_posted) {
        return;
    }
    m_posted = true;
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            // Cleared before the call runs, so that a post() made from inside it queues another
            // run.
            m_posted = false;
            m_call();
        },
        Qt::QueuedConnection);
}

} // namespace falbrix::view
