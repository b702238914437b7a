// The handles plug-ins hold to the viewer's objects: open documents with their PDF, page view
// and word finder, acquired pages, words of the word list, text selections and file systems.
// Each lookup fails through the exception frames and answers nullptr for a handle it does not
// know, so a stale or foreign handle never reaches an object.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"
#include "viewer/host/exception_frames.h"
#include "viewer/host/handle_counter.h"
#include "viewer/host/host_words.h"

#include <QRectF>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace falbrix::host {

class ShellDocument;

class HandleRegistry {
public:
    struct Document {
        FalbrixDocument handle;
        FalbrixPdfDocument pdfHandle;
        FalbrixPageView pageViewHandle;
        FalbrixWordFinder wordFinderHandle;
        ShellDocument* shown;
        bool closing = false;
    };
    struct Page {
        Document* document;
        int page;
        int acquired;
    };
    struct WordFinder {
        Document* document;
        int page = -1; // of the list last acquired
        std::vector<HostWord> words;
        std::vector<FalbrixWord> wordHandles;
    };
    struct TextSelection {
        FalbrixPage page;
        std::vector<QRectF> boxes;
    };

    HandleRegistry(ExceptionFrames& frames, HandleCounter& handles);

    // ---- Documents
    Document& addDocument(ShellDocument& shown);
    // Drops the document's handles and those of its pages, words and selections.
    void forgetDocument(Document& document);
    // Oldest first.
    const std::vector<std::unique_ptr<Document>>& documents() const { return m_documents; }
    Document* document(FalbrixDocument handle, const char* operation);
    Document* documentOfPdf(FalbrixPdfDocument handle, const char* operation);
    Document* documentOfPageView(FalbrixPageView handle, const char* operation);
    Document* documentOfWindow(FalbrixWindow handle, const char* operation);
    // The document a window shows, or nullptr; no failure.
    Document* documentShowing(const ShellDocument* shown) const;

    // ---- Pages, words and selections
    // The page's handle, acquired once more when it is held already.
    FalbrixPage acquirePage(Document& document, int page);
    Page* page(FalbrixPage handle, const char* operation);
    void releasePage(FalbrixPage handle);
    WordFinder* wordFinder(FalbrixWordFinder handle, const char* operation);
    // Reads the page's words into the finder, with a handle for each, unless it holds them.
    void fillWordList(WordFinder& finder, int page);
    const HostWord* word(FalbrixWord handle, const char* operation);
    FalbrixTextSelection addSelection(TextSelection selection);
    TextSelection* selection(FalbrixTextSelection handle, const char* operation);

    // ---- File systems
    // The handle of the file system of this name, or nullptr when the viewer has none of it.
    FalbrixFileSystem fileSystem(const std::string& name);
    // The path a file system's text names; false for an unknown file system.
    bool pathIn(FalbrixFileSystem fileSystem, const char* text, QString& path) const;

private:
    template <class Matches>
    Document* findDocument(Matches matches, const char* operation, const char* reason);
    template <class Map>
    typename Map::mapped_type* lookUp(Map& map, typename Map::key_type handle,
                                      const char* operation, const char* reason);
    void dropWordList(WordFinder& finder);
    void dropSelectionsOf(FalbrixPage page);

    ExceptionFrames& m_frames;
    HandleCounter& m_handles;
    std::vector<std::unique_ptr<Document>> m_documents;
    std::map<FalbrixPage, Page> m_pages;
    std::map<FalbrixWordFinder, WordFinder> m_wordFinders;
    std::map<FalbrixWord, std::pair<FalbrixWordFinder, size_t>> m_words;
    std::map<FalbrixTextSelection, TextSelection> m_selections;
    std::map<FalbrixFileSystem, bool> m_fileSystems; // handle -> takes '\' separators
};

} // namespace falbrix::host
