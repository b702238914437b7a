/*
 * Shows the progress of a background indexing run by asking it for its counts at intervals; no
 * signal comes from the run itself. Each poll updates the bar and the status line, and the poll
 * that finds the run ended closes the window and queues the call to the owner. Cancel goes to the
 * run, and its effect comes back through the same polling.
 */
#include "plugin/settings/ui/indexing_window.h"

#include "plugin/settings/ui/language_text.h"

#include <QAbstractButton>
#include <algorithm>
#include <climits>

namespace falbrix {

namespace {

constexpr int kFilesOpenedText = 30;
constexpr int kPagesReadText = 31;
constexpr int kCancelText = 95;

// The bar works in int; a larger count is held at INT_MAX. The status texts take the counts
// unclamped.
int clamped(size_t count) {
    return static_cast<int>(std::min<size_t>(count, INT_MAX));
}

} // namespace

IndexingWindow::IndexingWindow(const LanguageTable& language, const QString& collectionName,
                               IndexRequest request, std::unique_ptr<StagedChange> alongside,
                               QWidget* parent, Finished finished)
    : m_language(language), m_finished(std::move(finished)),
      m_window(languageText(language, kCaptionText).arg(collectionName), parent,
               ProgressDialog::kCancellableTemplate),
      m_run(std::move(request), std::move(alongside)) {
    if (!language.text(kCancelText).empty())
        m_window.setItemText(IdCancel, languageText(language, kCancelText));
    m_window.setCancelHandler([this] { cancel(); });
    poll();
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(kPollMilliseconds);
}

// Members go in reverse order of declaration. The timer goes first, which ends the polling and
// drops a queued m_finished call, then the run, and the window last.
IndexingWindow::~IndexingWindow() = default;

void IndexingWindow::bringToFront() {
    if (QWidget* window = m_window.widget()) {
        window->raise();
        window->activateWindow();
    }
}

void IndexingWindow::poll() {
    const BackgroundIndex::Progress progress = m_run.progress();
    // The files are all opened once before the first page is read.
    if (progress.pagesTotal == 0) {
        // The total stays at 1 or more even while no file has been found, so the bar has a range:
        // 0 files give 0 of 1.
        m_window.setTotal(std::max(clamped(progress.filesTotal), 1));
        m_window.setStepsDone(clamped(progress.filesOpened));
        m_window.setStatus(languageText(m_language, kFilesOpenedText)
                               .arg(progress.filesOpened)
                               .arg(progress.filesTotal));
    } else {
        m_window.setTotal(clamped(progress.pagesTotal));
        m_window.setStepsDone(clamped(progress.pagesRead));
        m_window.setStatus(languageText(m_language, kPagesReadText)
                               .arg(progress.pagesRead)
                               .arg(progress.pagesTotal));
    }
    if (m_run.outcome() == BackgroundIndex::Outcome::Running)
        return;
    m_timer.stop();
    m_window.destroyWindow();
    // The owner may drop this object when told: from the event loop, not from inside the
    // timer's own signal. Dropped before, it tells nobody.
    QTimer::singleShot(0, &m_timer, m_finished);
}

// The window stays open after this; poll() takes it down once the outcome is no longer Running.
// The disabled button shows that the request was taken and stops it from being repeated.
void IndexingWindow::cancel() {
    m_run.cancel();
    if (auto* button = m_window.control<QAbstractButton>(IdCancel))
        button->setEnabled(false);
}

} // namespace falbrix
