// Shows a collection's PDF file in the viewer at a page: keeps the one document the plug-in
// opened, replaces it when a hit of another document is chosen, and carries the viewer's view
// state from each closed document to the next one opened.
#pragma once

#include "plugin/viewer/viewer_host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace falbrix {

struct OpenDocumentState {
    // Opened last by the plug-in, or the viewer's active document at the last marking pass.
    FalbrixDocument currentDocument = nullptr;
    FalbrixPageView currentPageView = nullptr;
    FalbrixWindow currentWindow = nullptr; // of the current document when a page was last shown
    // With '\' as separator; kept when the document is closed, so that it can be reopened.
    std::optional<std::string> currentFileName;
    int32_t pageCount = 0;          // of the last opening; 0 when it failed
    int32_t lastDocumentNumber = 0; // 0: none
    FalbrixViewState savedViewState{};
    bool viewStateSaved = false;
};

class DocumentOpener {
public:
    explicit DocumentOpener(ViewerHost& host) : m_host(host) {}

    // Shows the one-based page of the PDF file at path, which belongs to the collection's
    // document documentNumber (at least 1). A missing file changes nothing.
    void OpenAtHit(int32_t documentNumber, std::string_view path, int32_t page);
    // Opens the file (path rewritten to '\' separators) as the current document; its page count,
    // 0 when it cannot be opened.
    int32_t OpenDocumentFile(std::string& path);
    // The one-based page of the current document, reopened from its file name when it was
    // closed meanwhile.
    void ShowPage(int32_t page);
    void CloseCurrentDocument();
    // Closes every document open in the viewer, also those the user opened.
    void CloseAllDocuments();
    // Notification 8: the viewer is closing document.
    void OnDocumentClosing(FalbrixDocument document);

    // The marking pass makes the document in front, and its page view, the current ones.
    void setCurrentDocument(FalbrixDocument document) { m_state.currentDocument = document; }
    void setCurrentPageView(FalbrixPageView pageView) { m_state.currentPageView = pageView; }
    // A newly opened collection: its first hit always opens its file.
    void forgetLastDocumentNumber() { m_state.lastDocumentNumber = 0; }

    const OpenDocumentState& state() const { return m_state; }

private:
    void saveViewState(FalbrixDocument document);

    ViewerHost& m_host;
    OpenDocumentState m_state;
};

} // namespace falbrix
