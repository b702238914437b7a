// The one wrapper through which the plug-in calls the viewer: the imported tables, the viewer's
// exception frames, and each viewer operation the plug-in uses, by name.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace falbrix {

// A table the viewer granted, with the version it was granted in.
struct ImportedTable {
    FalbrixTable table = nullptr;
    FalbrixVersion version = 0;
};

class ViewerHost {
public:
    // Core table first; the others come from importTables.
    void setCoreTable(FalbrixTable core) { m_core = core; }
    FalbrixTable coreTable() const { return m_core; }
    // Asks for "AcroSupport", "Cos", "PDModel", "AcroView" and "Win" in that order, each in the
    // versions the plug-in speaks; false at the first name the viewer has no table for.
    bool importTables();
    const ImportedTable& acroSupport() const { return m_acroSupport; }
    const ImportedTable& cos() const { return m_cos; }
    const ImportedTable& pdModel() const { return m_pdModel; }
    const ImportedTable& acroView() const { return m_acroView; }
    const ImportedTable& win() const { return m_win; }

    // Runs sequence inside a viewer exception frame. A viewer failure inside abandons the rest
    // of the sequence (the objects it made on the stack are destroyed) and answers false.
    template <class Sequence> bool guarded(Sequence&& sequence);

    // ---- Core
    FalbrixAtom AtomFromString(const char* text);
    FalbrixCallback CreateCallback(FalbrixExtensionId extension, FalbrixProc procedure);
    FalbrixTable GetTable(FalbrixAtom name, FalbrixVersion version);

    // ---- "AcroSupport"
    FalbrixFileSystem FileSystemFromName(FalbrixAtom name);

    // ---- "AcroView"
    FalbrixDocument GetActiveDocument();
    FalbrixMenubar GetMenubar();
    void RegisterNotification(int32_t number, FalbrixExtensionId extension,
                              FalbrixCallback procedure, void* clientData);
    void UnregisterNotification(int32_t number, FalbrixExtensionId extension,
                                FalbrixCallback procedure, void* clientData);
    FalbrixDocument OpenDocument(const char* path, FalbrixFileSystem fileSystem);
    FalbrixBool CloseDocument(FalbrixDocument document);
    FalbrixPdfDocument GetPdfDocument(FalbrixDocument document);
    FalbrixPageView GetPageView(FalbrixDocument document);
    FalbrixWindow GetDocumentWindow(FalbrixDocument document);
    void AdjustNewDocument(FalbrixDocument document);
    FalbrixMenu FindMenu(FalbrixMenubar menubar, const char* name);
    void AddMenu(FalbrixMenubar menubar, FalbrixMenu menu, int32_t position);
    FalbrixMenu NewMenu(const char* title, const char* name, FalbrixExtensionId extension);
    void AddMenuItem(FalbrixMenu menu, FalbrixMenuItem item, int32_t position);
    FalbrixMenuItem NewMenuItem(const char* title, const char* name, FalbrixExtensionId extension);
    void SetMenuItemExecuteProc(FalbrixMenuItem item, FalbrixCallback procedure, void* clientData);
    FalbrixDocument GetPageViewDocument(FalbrixPageView pageView);
    int32_t GetPageNumber(FalbrixPageView pageView);
    void SetPageViewColor(FalbrixPageView pageView, const FalbrixColor& color);
    void GoToPage(FalbrixPageView pageView, int32_t page);
    void RefreshPageView(FalbrixPageView pageView);
    void RegisterPageDrawnProc(FalbrixCallback procedure, void* clientData);
    void UnregisterPageDrawnProc(FalbrixCallback procedure);
    void ShowDocumentWindow(FalbrixWindow window);
    void HighlightSelection(FalbrixPageView pageView, FalbrixTextSelection selection);
    void GetViewState(FalbrixDocument document, FalbrixViewState& state);
    void SetViewState(FalbrixDocument document, const FalbrixViewState& state);

    // ---- "PDModel"
    int32_t GetPageCount(FalbrixPdfDocument pdfDocument);
    FalbrixPage AcquirePage(FalbrixPdfDocument pdfDocument, int32_t page);
    FalbrixWordFinder GetWordFinder(FalbrixPdfDocument pdfDocument);
    FalbrixWord GetNthWord(FalbrixWordFinder wordFinder, int32_t index);
    void ReleasePage(FalbrixPage page);
    FalbrixTextSelection CreateWordSelection(FalbrixPage page, const FalbrixWordRange* ranges,
                                             int32_t count);
    // The number of words of the page's list.
    int32_t AcquireWordList(FalbrixWordFinder wordFinder, int32_t page);
    void ReleaseWordList(FalbrixWordFinder wordFinder, int32_t page);
    void GetWordText(FalbrixWord word, char* buffer, int32_t bufferSize);
    uint16_t GetWordAttributes(FalbrixWord word);

    // ---- "Win"
    void RegisterModelessWindow(FalbrixWindow window);
    void UnregisterModelessWindow(FalbrixWindow window);
    // The viewer's main window, or none from a viewer whose "Win" table is older than the
    // operation.
    FalbrixWindow GetViewerWindow();

private:
    // Thrown by the frames' restore procedure; caught only by guarded.
    struct ViewerFailure {
        int32_t error;
    };
    static void throwViewerFailure(FalbrixExceptionFrame* frame);
    // False when the viewer offers no frames; its operations then answer their zero values.
    bool pushFrame(FalbrixExceptionFrame& frame);
    void popFrame();

    // Calls the slot as a Proc. A table or slot the viewer left empty counts as a failed
    // operation: inside a frame it abandons the sequence, outside it answers the zero value.
    template <class Proc, class... Args>
    auto call(FalbrixTable table, int slot, Args&&... args)
        -> decltype(std::declval<Proc>()(std::forward<Args>(args)...));

    FalbrixTable m_core = nullptr;
    ImportedTable m_acroSupport;
    ImportedTable m_cos;
    ImportedTable m_pdModel;
    ImportedTable m_acroView;
    ImportedTable m_win;
    int m_openFrames = 0;
};

template <class Sequence> bool ViewerHost::guarded(Sequence&& sequence) {
    FalbrixExceptionFrame frame{};
    struct PopOnExit {
        ViewerHost& host;
        bool pushed;
        ~PopOnExit() {
            if (pushed) {
                host.popFrame();
            }
        }
    } popOnExit{*this, pushFrame(frame)};
    try {
        std::forward<Sequence>(sequence)();
        return true;
    } catch (const ViewerFailure&) {
        return false;
    }
}

template <class Proc, class... Args>
auto ViewerHost::call(FalbrixTable table, int slot, Args&&... args)
    -> decltype(std::declval<Proc>()(std::forward<Args>(args)...)) {
    using Result = decltype(std::declval<Proc>()(std::forward<Args>(args)...));
    if (table == nullptr || table[slot] == nullptr) {
        if (m_openFrames > 0) {
            throw ViewerFailure{kFalbrixErrorFailed};
        }
        if constexpr (std::is_void_v<Result>) {
            return;
        } else {
            return Result{};
        }
    }
    return reinterpret_cast<Proc>(table[slot])(std::forward<Args>(args)...);
}

} // namespace falbrix
