/*
 * Maps the opaque handles given to plug-ins to the viewer's documents, pages, words, selections
 * and file systems. Adding a document also makes its word finder; pages, word lists and selections
 * are added later, on demand. These entries depend on each other: selections name a page, words
 * name a finder, and pages and finders point to a document. Removal therefore runs from the
 * dependants inwards. Lookups that fail go through the exception frames, which may throw past the
 * caller, so state must be consistent before a lookup is made.
 */
#include "viewer/host/handle_registry.h"

#include "common/text_qt/qt_codepage.h"
#include "viewer/host/viewer_shell.h"

#include <algorithm>

namespace falbrix::host {

HandleRegistry::HandleRegistry(ExceptionFrames& frames, HandleCounter& handles)
    : m_frames(frames), m_handles(handles) {}

// ---- Documents ----------------------------------------------------------------------------

HandleRegistry::Document& HandleRegistry::addDocument(ShellDocument& shown) {
    auto added = std::make_unique<Document>();
    added->handle = m_handles.next<FalbrixDocument>();
    added->pdfHandle = m_handles.next<FalbrixPdfDocument>();
    added->pageViewHandle = m_handles.next<FalbrixPageView>();
    added->wordFinderHandle = m_handles.next<FalbrixWordFinder>();
    added->shown = &shown;
    // The finder keeps a plain pointer to the document. It stays valid while other documents come
    // and go, because the vector holds unique_ptrs and moves only those, not the documents.
    m_wordFinders[added->wordFinderHandle].document = added.get();
    m_documents.push_back(std::move(added));
    return *m_documents.back();
}

// Pages and finders point to the document, so they go first, along with the selections and words
// that hang on them. The document must be one from the list, since the final erase needs a real
// element. The caller's reference is dead on return.
void HandleRegistry::forgetDocument(Document& document) {
    const Document* gone = &document;
    for (auto page = m_pages.begin(); page != m_pages.end();) {
        if (page->second.document == gone) {
            dropSelectionsOf(page->first);
            page = m_pages.erase(page);
        } else {
            ++page;
        }
    }
    const auto finder = m_wordFinders.find(document.wordFinderHandle);
    if (finder != m_wordFinders.end()) {
        dropWordList(finder->second);
        m_wordFinders.erase(finder);
    }
    m_documents.erase(std::find_if(m_documents.begin(), m_documents.end(),
                                   [gone](const auto& d) { return d.get() == gone; }));
}

// Scans the open documents with the given test and is the common end of the lookups by handle. The
// nullptr is reached only when fail() returns, so callers need to check for it as well.
template <class Matches>
HandleRegistry::Document* HandleRegistry::findDocument(Matches matches, const char* operation,
                                                       const char* reason) {
    for (const auto& open : m_documents) {
        if (matches(*open)) {
            return open.get();
        }
    }
    m_frames.fail(kFalbrixErrorBadHandle, operation, reason);
    return nullptr;
}

HandleRegistry::Document* HandleRegistry::document(FalbrixDocument handle, const char* operation) {
    return findDocument([handle](const Document& d) { return handle && d.handle == handle; },
                        operation, "no such document");
}

HandleRegistry::Document* HandleRegistry::documentOfPdf(FalbrixPdfDocument handle,
                                                        const char* operation) {
    return findDocument([handle](const Document& d) { return handle && d.pdfHandle == handle; },
                        operation, "no such PDF document");
}

HandleRegistry::Document* HandleRegistry::documentOfPageView(FalbrixPageView handle,
                                                             const char* operation) {
    return findDocument(
        [handle](const Document& d) { return handle && d.pageViewHandle == handle; }, operation,
        "no such page view");
}

HandleRegistry::Document* HandleRegistry::documentOfWindow(FalbrixWindow handle,
                                                           const char* operation) {
    return findDocument(
        [handle](const Document& d) {
            // The widget's address is the window handle, read afresh at each lookup. The null test
            // comes first so that a null handle cannot match a document whose widget is null.
            return handle && reinterpret_cast<FalbrixWindow>(d.shown->documentWidget()) == handle;
        },
        operation, "no such document window");
}

HandleRegistry::Document* HandleRegistry::documentShowing(const ShellDocument* shown) const {
    for (const auto& open : m_documents) {
        if (shown && open->shown == shown) {
            return open.get();
        }
    }
    return nullptr;
}

// ---- Pages, words and selections ----------------------------------------------------------

FalbrixPage HandleRegistry::acquirePage(Document& document, int pageNumber) {
    for (auto& [handle, acquired] : m_pages) {
        if (acquired.document == &document && acquired.page == pageNumber) {
            // A page held already keeps its handle and only gains a count, so two acquisitions
            // need two releases.
            ++acquired.acquired;
            return handle;
        }
    }
    const auto handle = m_handles.next<FalbrixPage>();
    m_pages[handle] = Page{&document, pageNumber, 1};
    return handle;
}

// The pointer leads into the map's own node, so it survives the insertion of other entries and
// dies only when its own entry is erased.
template <class Map>
typename Map::mapped_type* HandleRegistry::lookUp(Map& map, typename Map::key_type handle,
                                                  const char* operation, const char* reason) {
    const auto found = map.find(handle);
    if (found == map.end()) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, reason);
        return nullptr;
    }
    return &found->second;
}

HandleRegistry::Page* HandleRegistry::page(FalbrixPage handle, const char* operation) {
    return lookUp(m_pages, handle, operation, "no such page");
}

void HandleRegistry::releasePage(FalbrixPage handle) {
    Page* released = page(handle, "ReleasePage");
    // After two acquisitions the first release takes the count from 2 to 1 and stops here; the
    // second takes it to 0 and goes on to remove the page. An unknown handle has already failed
    // inside page().
    if (!released || --released->acquired > 0) {
        return;
    }
    // Selections refer to the page by handle, so they must not outlive its entry.
    dropSelectionsOf(handle);
    m_pages.erase(handle);
}

void HandleRegistry::dropSelectionsOf(FalbrixPage page) {
    for (auto selection = m_selections.begin(); selection != m_selections.end();) {
        selection =
            selection->second.page == page ? m_selections.erase(selection) : std::next(selection);
    }
}

HandleRegistry::WordFinder* HandleRegistry::wordFinder(FalbrixWordFinder handle,
                                                       const char* operation) {
    return lookUp(m_wordFinders, handle, operation, "no such word finder");
}

// The handle list is what tells which entries of m_words belong to this finder, so it is walked
// before it is cleared. Setting the page to -1 makes the next fillWordList read the words again,
// even for the same page.
void HandleRegistry::dropWordList(WordFinder& finder) {
    for (FalbrixWord handle : finder.wordHandles) {
        m_words.erase(handle);
    }
    finder.wordHandles.clear();
    finder.words.clear();
    finder.page = -1;
}

void HandleRegistry::fillWordList(WordFinder& finder, int pageNumber) {
    // Asking again for the same page keeps the word handles already given out. Asking for page 4
    // after page 3 ends the handles of page 3.
    if (finder.page == pageNumber) {
        return;
    }
    dropWordList(finder);
    finder.words = finder.document->shown->words(pageNumber);
    finder.page = pageNumber;
    const FalbrixWordFinder finderHandle = finder.document->wordFinderHandle;
    for (size_t index = 0; index < finder.words.size(); ++index) {
        const auto handle = m_handles.next<FalbrixWord>();
        finder.wordHandles.push_back(handle);
        // A word is stored as its finder's handle and an index, not as a pointer into the word
        // vector, whose storage is replaced with each new list.
        m_words[handle] = {finderHandle, index};
    }
}

const HostWord* HandleRegistry::word(FalbrixWord handle, const char* operation) {
    const auto* found = lookUp(m_words, handle, operation, "no such word");
    // The at() calls find their elements because dropWordList removes the word handles together
    // with the words, and forgetDocument calls it before erasing a finder.
    return found ? &m_wordFinders.at(found->first).words.at(found->second) : nullptr;
}

FalbrixTextSelection HandleRegistry::addSelection(TextSelection selection) {
    const auto handle = m_handles.next<FalbrixTextSelection>();
    m_selections[handle] = std::move(selection);
    return handle;
}

HandleRegistry::TextSelection* HandleRegistry::selection(FalbrixTextSelection handle,
                                                         const char* operation) {
    return lookUp(m_selections, handle, operation, "no such text selection");
}

// ---- File systems -------------------------------------------------------------------------

FalbrixFileSystem HandleRegistry::fileSystem(const std::string& name) {
    if (name != FALBRIX_FILE_SYSTEM_WIN_K) {
        return nullptr;
    }
    // The file system gets its handle on the first request; later requests find that entry and
    // return the same handle.
    for (const auto& [handle, backslashes] : m_fileSystems) {
        if (backslashes) {
            return handle;
        }
    }
    const auto handle = m_handles.next<FalbrixFileSystem>();
    m_fileSystems[handle] = true;
    return handle;
}

bool HandleRegistry::pathIn(FalbrixFileSystem fileSystem, const char* text, QString& path) const {
    // The path is converted before the handle is looked at: a null file system takes the text as
    // it is, and an unknown one returns false with the path already overwritten. For a known one,
    // maps\a.pdf becomes maps/a.pdf.
    path = cp1252ToQString(text);
    if (!fileSystem) {
        return true;
    }
    const auto found = m_fileSystems.find(fileSystem);
    if (found == m_fileSystems.end()) {
        return false;
    }
    // Only the separators change; the rest of the text names the file as given.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return true;
}

} // namespace falbrix::host
