// An indexing run and its progress window (dialog 144), while the viewer and the navigator go
// on working: the bar shows the files opened of the files found, then the pages read of the
// pages found, the line below it says so, and Cancel stops the run with nothing written. The
// window goes when the run has ended, and the owner is told.
#pragma once

#include "indexer/background_index.h"
#include "plugin/settings/language_table.h"
#include "plugin/settings/ui/progress_dialog.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace falbrix {

class IndexingWindow {
public:
    static constexpr int kPollMilliseconds = 100;
    static constexpr int kCaptionText = 25;

    // Called from the event loop once the run has ended and its window is gone; the run's
    // outcome and report stay readable until this object goes.
    using Finished = std::function<void()>;

    // Starts the run at once and shows its window, transient for the parent.
    IndexingWindow(const LanguageTable& language, const QString& collectionName,
                   IndexRequest request, std::unique_ptr<StagedChange> alongside, QWidget* parent,
                   Finished finished);
    // A run still going is cancelled and waited for.
    ~IndexingWindow();
    IndexingWindow(const IndexingWindow&) = delete;
    IndexingWindow& operator=(const IndexingWindow&) = delete;

    const BackgroundIndex& run() const { return m_run; }
    // The progress window, while the run goes.
    ProgressDialog& window() { return m_window; }
    void bringToFront();

private:
    void poll();
    void cancel();

    const LanguageTable& m_language;
    Finished m_finished;
    ProgressDialog m_window;
    BackgroundIndex m_run;
    QTimer m_timer;
};

} // namespace falbrix
