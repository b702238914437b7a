// An indexing run on a thread of its own, for a window that shows how far it got and may stop
// it while the user goes on working.
#pragma once

#include "indexer/collection_indexer.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace falbrix {

class BackgroundIndex {
public:
    struct Progress {
        size_t filesOpened = 0;
        size_t filesTotal = 0;
        size_t pagesRead = 0;
        size_t pagesTotal = 0;
    };
    enum class Outcome {
        Running,
        Written,
        Refused, // files had to be left out, and the request does not keep going
        Failed,
        Cancelled, // nothing was written
    };

    // Starts the run at once. The change written alongside the data set, if any, goes with the
    // run (the request's own is not used).
    explicit BackgroundIndex(IndexRequest request,
                             std::unique_ptr<StagedChange> alongside = nullptr);
    // Cancels a run still going and waits for its end.
    ~BackgroundIndex();
    BackgroundIndex(const BackgroundIndex&) = delete;
    BackgroundIndex& operator=(const BackgroundIndex&) = delete;

    Progress progress() const;
    // The run stops before its next file or page, with nothing written; too late once the new
    // data set is going into place.
    void cancel() { m_cancelled = true; }
    Outcome outcome() const { return m_outcome.load(std::memory_order_acquire); }
    // Once the run has ended: what it reported (Written, Refused), and why it failed (Failed).
    const IndexReport& report() const { return m_report; }
    const std::string& failure() const { return m_failure; }

private:
    class Counter;
    void run();

    IndexRequest m_request;
    std::unique_ptr<StagedChange> m_alongside;
    std::atomic<size_t> m_filesOpened{0};
    std::atomic<size_t> m_filesTotal{0};
    std::atomic<size_t> m_pagesRead{0};
    std::atomic<size_t> m_pagesTotal{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<Outcome> m_outcome{Outcome::Running};
    IndexReport m_report;
    std::string m_failure;
    std::thread m_thread; // last: it starts once everything above is made
};

} // namespace falbrix
