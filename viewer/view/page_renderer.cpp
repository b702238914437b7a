#include "page_renderer.h"

#include "pdf/pdf_document.h"

namespace falbrix::view {

PageRenderer::PageRenderer(const QString& path, Delivery deliver)
    : deliver_(std::move(deliver)), thread_([this, path] { run(path); }) {}

PageRenderer::~PageRenderer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wishes_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void PageRenderer::request(std::vector<RenderKey> keys) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wishes_.clear();
        for (const RenderKey& key : keys) {
            if (!(rendering_ && *rendering_ == key)) {
                wishes_.push_back(key);
            }
        }
    }
    wake_.notify_one();
}

void PageRenderer::run(QString path) {
    const std::unique_ptr<pdf::PdfDocument> document = pdf::PdfDocument::open(path);
    for (;;) {
        RenderKey key;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !wishes_.empty(); });
            if (stopping_) {
                return;
            }
            key = wishes_.front();
            wishes_.pop_front();
            rendering_ = key;
        }
        QImage image;
        if (document && key.page >= 0 && key.page < document->pageCount()) {
            image = document->render(key.page, key.scaleMilli / 1000.0);
        }
        deliver_(key, std::move(image));
        std::lock_guard<std::mutex> lock(mutex_);
        rendering_.reset();
    }
}

} // namespace falbrix::view
