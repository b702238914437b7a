// A call made once from the event loop, however often it is asked for before it runs: one
// change of view asks the renderer once, whatever it changed.
#pragma once

#include <QObject>

#include <functional>

namespace falbrix::view {

class PostedCall {
public:
    // The call runs on the context's thread and not once the context is gone.
    PostedCall(QObject* context, std::function<void()> call);

    void post();
    bool isPosted() const { return m_posted; }

private:
    QObject* m_context;
    std::function<void()> m_call;
    bool m_posted = false;
};

} // namespace falbrix::view
