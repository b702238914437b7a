#include "plugin/viewer/document_opener.h"

#include "plugin/dataset/file_system.h"

#include <algorithm>

namespace falbrix {

namespace {

// The viewer's file system that reads paths with '\' separators.
constexpr const char* kBackslashFileSystem = FALBRIX_FILE_SYSTEM_WIN_K;

void useBackslashes(std::string& path) {
    std::replace(path.begin(), path.end(), '/', '\\');
}

} // namespace

void DocumentOpener::OpenAtHit(int32_t documentNumber, std::string_view path, int32_t page) {
    if (!fileExists(path)) {
        return;
    }
    if (documentNumber != m_state.lastDocumentNumber) {
        if (m_state.currentFileName) {
            if (m_state.currentDocument != nullptr) {
                saveViewState(m_state.currentDocument);
            }
            CloseCurrentDocument();
            m_state.currentFileName.reset();
        }
        m_state.currentFileName = std::string(path);
        useBackslashes(*m_state.currentFileName);
        m_state.pageCount = OpenDocumentFile(*m_state.currentFileName);
    }
    // The user or a new search may have closed it meanwhile.
    if (m_state.currentDocument == nullptr && m_state.currentFileName) {
        m_state.pageCount = OpenDocumentFile(*m_state.currentFileName);
    }
    // Pages count from 1: an entry of a damaged or hand-made data set that names page 0 (or
    // less) opens its document at the first page, as choosing the document itself does.
    ShowPage(std::max(1, std::min(page, m_state.pageCount)));
    m_state.lastDocumentNumber = documentNumber;
}

int32_t DocumentOpener::OpenDocumentFile(std::string& path) {
    useBackslashes(path);
    if (!fileExists(path)) {
        return 0;
    }
    int32_t pageCount = 0;
    m_host.guarded([&] {
        const FalbrixFileSystem fileSystem =
            m_host.FileSystemFromName(m_host.AtomFromString(kBackslashFileSystem));
        m_state.currentDocument = nullptr;
        const FalbrixDocument document = m_host.OpenDocument(path.c_str(), fileSystem);
        m_state.currentDocument = document;
        if (document == nullptr) {
            return;
        }
        if (m_state.viewStateSaved) {
            // A view the viewer refuses does not keep the document from showing.
            m_host.guarded([&] { m_host.SetViewState(document, m_state.savedViewState); });
        }
        m_host.AdjustNewDocument(document);
        m_state.currentPageView = m_host.GetPageView(document);
        m_state.currentWindow = m_host.GetDocumentWindow(document);
        if (const FalbrixPdfDocument pdf = m_host.GetPdfDocument(document)) {
            pageCount = m_host.GetPageCount(pdf);
        }
    });
    return pageCount;
}

void DocumentOpener::ShowPage(int32_t page) {
    m_host.guarded([&] {
        if (m_state.currentDocument == nullptr) {
            if (!m_state.currentFileName) {
                return;
            }
            m_state.pageCount = OpenDocumentFile(*m_state.currentFileName);
            if (m_state.currentDocument == nullptr) {
                return;
            }
        }
        // The window of the document whose page changes: the marking pass may have made a
        // document the user brought to the front the current one.
        m_state.currentWindow = m_host.GetDocumentWindow(m_state.currentDocument);
        m_host.ShowDocumentWindow(m_state.currentWindow);
        m_state.currentPageView = m_host.GetPageView(m_state.currentDocument);
        m_host.GoToPage(m_state.currentPageView, page - 1);
        m_host.RefreshPageView(m_state.currentPageView);
    });
}

void DocumentOpener::CloseCurrentDocument() {
    // The field itself is cleared by OnDocumentClosing when the viewer reports the closing.
    m_host.guarded([&] {
        if (m_state.currentDocument != nullptr) {
            m_host.CloseDocument(m_state.currentDocument);
        }
    });
}

void DocumentOpener::CloseAllDocuments() {
    m_host.guarded([&] {
        while (const FalbrixDocument document = m_host.GetActiveDocument()) {
            saveViewState(document);
            // A document the viewer will not close would otherwise stay active for ever.
            if (!m_host.CloseDocument(document)) {
                return;
            }
        }
    });
}

void DocumentOpener::OnDocumentClosing(FalbrixDocument document) {
    if (document == m_state.currentDocument) {
        m_state.currentDocument = nullptr;
    }
}

void DocumentOpener::saveViewState(FalbrixDocument document) {
    FalbrixViewState state{};
    if (m_host.guarded([&] { m_host.GetViewState(document, state); })) {
        m_state.savedViewState = state;
        m_state.viewStateSaved = true;
    }
}

} // namespace falbrix
