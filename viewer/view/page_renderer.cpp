#include "page_renderer.h"

#include "pdf/pdf_document.h"

#include <algorithm>

namespace falbrix::view {

namespace {
// About a millisecond of reading for a page tree not yet walked.
constexpr int kSizesPerRead = 32;
} // namespace

PageRenderer::PageRenderer(std::unique_ptr<pdf::PdfDocument> document, Delivery deliver,
                           SizesDelivery deliverSizes)
    : document_(std::move(document)), pageCount_(document_->pageCount()),
      deliver_(std::move(deliver)), deliverSizes_(std::move(deliverSizes)),
      thread_([this] { run(); }) {}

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

void PageRenderer::run() {
    for (;;) {
        std::optional<RenderKey> key;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] {
                return stopping_ || !wishes_.empty() || firstUnsized_ < pageCount_;
            });
            if (stopping_) {
                return;
            }
            if (!wishes_.empty()) {
                key = wishes_.front();
                wishes_.pop_front();
                rendering_ = key;
            }
        }
        if (!key) {
            readNextSizes();
            continue;
        }
        render(*key);
        std::lock_guard<std::mutex> lock(mutex_);
        rendering_.reset();
    }
}

void PageRenderer::render(const RenderKey& key) {
    QImage image;
    if (key.page >= 0 && key.page < pageCount_) {
        deliverUnsentSizes();
        if (key.page >= firstUnsized_) {
            deliverSizes_(key.page, {document_->pageSize(key.page)});
        }
        image = document_->render(key.page, key.scaleMilli / 1000.0);
    }
    deliver_(key, std::move(image));
}

void PageRenderer::readNextSizes() {
    const int end = std::min(pageCount_, firstUnsized_ + kSizesPerRead);
    for (int page = firstUnsized_; page < end; ++page) {
        unsentSizes_.push_back(document_->pageSize(page));
    }
    firstUnsized_ = end;
    const size_t deliveryWanted = std::max<size_t>(kSizesPerRead, end / 4);
    if (end == pageCount_ || unsentSizes_.size() >= deliveryWanted) {
        deliverUnsentSizes();
    }
}

void PageRenderer::deliverUnsentSizes() {
    if (unsentSizes_.empty()) {
        return;
    }
    const int first = firstUnsized_ - static_cast<int>(unsentSizes_.size());
    deliverSizes_(first, std::move(unsentSizes_));
    unsentSizes_.clear();
}

} // namespace falbrix::view
