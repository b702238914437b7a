// Renders the pages a page view asks for on a thread of its own, newest wishes first.
#pragma once

#include "render_cache.h"

#include <QImage>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace falbrix::view {

class PageRenderer {
public:
    // Called on the renderer's thread; a null image means the page could not be rendered.
    using Delivery = std::function<void(RenderKey, QImage)>;

    // Opens its own copy of the file, so it never shares poppler state with the caller.
    PageRenderer(const QString& path, Delivery deliver);
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    // Replaces every wish not yet started: the keys are rendered in the order given. The key
    // being rendered is delivered anyway, so it is not rendered twice.
    void request(std::vector<RenderKey> keys);

private:
    void run(QString path);

    Delivery deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<RenderKey> wishes_;
    std::optional<RenderKey> rendering_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace falbrix::view
