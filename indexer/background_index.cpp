/*
 * Runs indexCollection on its own thread and turns its result or exception into an outcome.
 * Progress and the cancel flag cross between the threads as atomics. The report and the failure
 * text are plain members, so another thread may read them only after outcome() has returned
 * something other than Running.
 */
#include "indexer/background_index.h"

#include <new>

namespace falbrix {

// What the run tells its progress, kept where the window reads it.
class BackgroundIndex::Counter : public IndexProgress {
public:
    explicit Counter(BackgroundIndex& index) : m_index(index) {}

    void fileOpened(size_t filesDone, size_t filesTotal) override {
        // The total is stored before the count, and progress() loads them the other way round, so
        // a count never shows up without its total.
        m_index.m_filesTotal = filesTotal;
        m_index.m_filesOpened = filesDone;
    }
    void pageDone(size_t pagesDone, size_t pagesTotal, const std::string&) override {
        m_index.m_pagesTotal = pagesTotal;
        m_index.m_pagesRead = pagesDone;
    }
    bool cancelled() const override { return m_index.m_cancelled; }

private:
    BackgroundIndex& m_index;
};

BackgroundIndex::BackgroundIndex(IndexRequest request, std::unique_ptr<StagedChange> alongside)
    : m_request(std::move(request)), m_alongside(std::move(alongside)) {
    // Has to be set before the thread starts, which reads m_request.
    m_request.alongside = m_alongside.get();
    m_thread = std::thread(&BackgroundIndex::run, this);
}

BackgroundIndex::~BackgroundIndex() {
    // Without this the join would wait for the whole run.
    cancel();
    m_thread.join();
}

BackgroundIndex::Progress BackgroundIndex::progress() const {
    return {m_filesOpened, m_filesTotal, m_pagesRead, m_pagesTotal};
}

void BackgroundIndex::run() {
    Outcome outcome = Outcome::Failed;
    try {
        Counter counter(*this);
        m_report = indexCollection(m_request, counter);
        // A run that returns without having written was stopped by its problems.
        outcome = m_report.written ? Outcome::Written : Outcome::Refused;
    } catch (const IndexCancelled&) {
        outcome = Outcome::Cancelled;
    } catch (const std::bad_alloc&) {
        m_failure = "out of memory";
    } catch (const std::exception& failed) {
        m_failure = failed.what();
    }
    // The report and the failure are complete before anybody sees the run ended.
    m_outcome.store(outcome, std::memory_order_release);
}

} // namespace falbrix
