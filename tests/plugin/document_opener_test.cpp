/*
 * Drives the plug-in's document opener through a fake viewer and checks two things after each
 * step: the calls the viewer received and the state the opener kept. A hit names a document
 * number, a path and a page counted from 1, while the viewer counts pages from 0, so the expected
 * page is one lower. The document number decides between opening a file and only turning the page,
 * and the closing notification clears the current document. Several tests also check that no
 * exception frame stays pushed, because a leftover frame would catch a later, unrelated failure.
 */
#include "plugin/dataset/writer/data_set_builder.h"
#include "plugin/viewer/start_menu.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/fifo_feeder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace falbrix::testing {
namespace {

class DocumentOpenerTest : public PluginTest {
protected:
    // The plug-in is loaded before the files are added. The page counts 5 and 3 are what the page
    // limits in the tests below rest on.
    void SetUp() override {
        loadPlugin();
        m_a = addPdf("a.pdf", {5, {}, true});
        m_b = addPdf("b.pdf", {3, {}, true});
    }
    DocumentOpener& documents() { return plugin().documents; }
    const OpenDocumentState& state() { return plugin().documents.state(); }
    // The opener hands the viewer paths with backslashes, and the fake turns them back when it
    // opens the file. Recorded calls and currentFileName are therefore compared in this form,
    // document paths in the plain one.
    static std::string withBackslashes(std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    // The reference points into the viewer's document list and goes stale when a document is
    // opened or closed, so tests look it up again after each such step.
    FakeViewer::Document& documentAt(const std::string& path) {
        for (FakeViewer::Document& document : m_viewer.documents) {
            if (document.path == path) {
                return document;
            }
        }
        throw std::logic_error("not open: " + path);
    }
    // The size must be filled in, because the fake's SetViewState refuses a state whose size
    // differs from the structure's.
    static FalbrixViewState viewState(int32_t zoomMode, FalbrixFixed zoom) {
        return {sizeof(FalbrixViewState), zoomMode, zoom, 0};
    }

    std::string m_a;
    std::string m_b;
};

TEST_F(DocumentOpenerTest, OpensTheFileWithBackslashesAndShowsThePage) {
    documents().OpenAtHit(3, m_a, 2);
    EXPECT_EQ(m_viewer.callsNamed("FileSystemFromName"),
              std::vector<std::string>{"FileSystemFromName Win_K"});
    EXPECT_EQ(m_viewer.callsNamed("OpenDocument"),
              std::vector<std::string>{"OpenDocument " + withBackslashes(m_a)});
    EXPECT_EQ(m_viewer.callCount("AdjustNewDocument"), 1);
    // Page 2 of the hit is index 1 for the viewer.
    EXPECT_EQ(m_viewer.callsNamed("GoToPage"), std::vector<std::string>{"GoToPage 1"});
    EXPECT_EQ(m_viewer.callCount("RefreshPageView"), 1);
    EXPECT_EQ(m_viewer.activePath(), m_a);
    EXPECT_EQ(documentAt(m_a).currentPage, 1);
    EXPECT_EQ(state().currentDocument, m_viewer.activeDocument());
    EXPECT_EQ(state().currentFileName, withBackslashes(m_a));
    EXPECT_EQ(state().pageCount, 5);
    EXPECT_EQ(state().lastDocumentNumber, 3);
    // Each exception frame pushed while opening must have been popped again.
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
}

TEST_F(DocumentOpenerTest, OpenDocumentFileRewritesThePathAndAnswersThePageCount) {
    std::string path = m_a;
    EXPECT_EQ(documents().OpenDocumentFile(path), 5);
    EXPECT_EQ(path, withBackslashes(m_a));
    // A missing file answers 0 pages without reaching the viewer, so the count below still holds
    // only the first open.
    std::string missing = folder() + "/none.pdf";
    EXPECT_EQ(documents().OpenDocumentFile(missing), 0);
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 1);
}

// With an unchanged document number the second hit neither closes nor reopens anything; pages 1
// and 4 arrive as indexes 0 and 3.
TEST_F(DocumentOpenerTest, TheSameDocumentNumberOnlyChangesThePage) {
    documents().OpenAtHit(1, m_a, 1);
    documents().OpenAtHit(1, m_a, 4);
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 1);
    EXPECT_EQ(m_viewer.callCount("CloseDocument"), 0);
    EXPECT_EQ(m_viewer.callsNamed("GoToPage"),
              (std::vector<std::string>{"GoToPage 0", "GoToPage 3"}));
    EXPECT_EQ(documentAt(m_a).currentPage, 3);
}

// The fake refuses an index past the end instead of correcting it, so the limit must be applied
// before GoToPage: page 9 of 5 becomes index 4.
TEST_F(DocumentOpenerTest, APageBeyondTheLastPageShowsTheLastPage) {
    documents().OpenAtHit(1, m_a, 9);
    EXPECT_EQ(documentAt(m_a).currentPage, 4);
}

TEST_F(DocumentOpenerTest, APageBeforeTheFirstShowsTheFirstPage) {
    // INT32_MIN is included because subtracting 1 from it would overflow, so the lower limit has
    // to be applied before the conversion to an index.
    for (const int32_t page : {0, -1, INT32_MIN}) {
        // Dropping earlier calls lets each round see just its own GoToPage.
        m_viewer.calls.clear();
        documents().OpenAtHit(1, m_a, page);
        EXPECT_EQ(m_viewer.callsNamed("GoToPage"), std::vector<std::string>{"GoToPage 0"})
            << "page " << page;
        EXPECT_EQ(documentAt(m_a).currentPage, 0);
    }
}

TEST_F(DocumentOpenerTest, AHitInAnotherDocumentCarriesTheViewStateOver) {
    documents().OpenAtHit(1, m_a, 1);
    // Writing to the document directly plays the part of a user who changed the zoom.
    documentAt(m_a).viewState = viewState(kFalbrixZoomFixed, 0x18000);
    documents().OpenAtHit(2, m_b, 2);
    EXPECT_EQ(m_viewer.documents.size(), 1u);
    EXPECT_EQ(m_viewer.activePath(), m_b);
    const FalbrixViewState shown = documentAt(m_b).viewState;
    EXPECT_EQ(shown.zoomMode, kFalbrixZoomFixed);
    EXPECT_EQ(shown.zoom, 0x18000);
    EXPECT_TRUE(state().viewStateSaved);
    const auto order = m_viewer.calls;
    const auto saved = std::find(order.begin(), order.end(), "GetViewState");
    const auto closed = std::find(order.begin(), order.end(), "CloseDocument " + m_a);
    // The view state can only be read while the old document is still open. A missing GetViewState
    // would leave the first iterator at the end and fail here too.
    EXPECT_LT(saved, closed);
    EXPECT_EQ(documentAt(m_b).currentPage, 1);
}

TEST_F(DocumentOpenerTest, AMissingFileChangesNothing) {
    documents().OpenAtHit(1, m_a, 2);
    // The file is checked before any viewer call, so an equal call count proves that the document
    // on show was not touched.
    const size_t callsBefore = m_viewer.calls.size();
    documents().OpenAtHit(2, folder() + "/gone.pdf", 1);
    EXPECT_EQ(m_viewer.calls.size(), callsBefore);
    EXPECT_EQ(m_viewer.activePath(), m_a);
    // Keeping number 1 means that the next hit in the first document still only turns the page.
    EXPECT_EQ(state().lastDocumentNumber, 1);
    EXPECT_EQ(state().currentFileName, withBackslashes(m_a));
}

TEST_F(DocumentOpenerTest, AFileTheViewerCannotOpenIsTriedAgainNextTime) {
    const std::string damaged = folder() + "/damaged.pdf";
    // The file exists on disk, so it passes the opener's check, but the fake opens only paths
    // registered with addFile and answers nullptr.
    writeFile(damaged, "not a PDF");
    documents().OpenAtHit(1, m_a, 1);
    documents().OpenAtHit(2, damaged, 1);
    // The previous document was closed before the new one was tried, so nothing is left open.
    EXPECT_TRUE(m_viewer.documents.empty());
    EXPECT_EQ(state().currentDocument, nullptr);
    EXPECT_EQ(state().currentFileName, withBackslashes(damaged));
    EXPECT_EQ(state().pageCount, 0);
    // The number is remembered although nothing opened. The second try below has the same number
    // and still opens the file, because the current document is null.
    EXPECT_EQ(state().lastDocumentNumber, 2);
    EXPECT_EQ(m_viewer.callCount("GoToPage"), 1);

    m_viewer.addFile(damaged, {2, {}, true}); // the file became readable
    documents().OpenAtHit(2, damaged, 2);
    EXPECT_EQ(m_viewer.activePath(), damaged);
    EXPECT_EQ(documentAt(damaged).currentPage, 1);
}

TEST_F(DocumentOpenerTest, ADocumentClosedByTheUserIsReopenedFromItsFileName) {
    documents().OpenAtHit(1, m_a, 1);
    // The closing notification clears the handle but leaves the file name, from which the document
    // is opened again.
    m_viewer.closeByUser(m_viewer.activeDocument());
    EXPECT_EQ(state().currentDocument, nullptr);
    EXPECT_EQ(state().currentFileName, withBackslashes(m_a));
    documents().OpenAtHit(1, m_a, 3);
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 2);
    EXPECT_EQ(m_viewer.activePath(), m_a);
    EXPECT_EQ(documentAt(m_a).currentPage, 2);
    // Nothing was saved by the plug-in yet, so nothing is applied.
    EXPECT_EQ(m_viewer.callCount("SetViewState"), 0);
}

TEST_F(DocumentOpenerTest, AReopenedDocumentGetsTheViewStateSavedLast) {
    documents().OpenAtHit(1, m_a, 1);
    documentAt(m_a).viewState = viewState(kFalbrixZoomFitPage, 0x8000);
    // Replacing the first document saves its view state; this is the one expected back at the end.
    documents().OpenAtHit(2, m_b, 1);
    documentAt(m_b).viewState = viewState(kFalbrixZoomFixed, 0x30000); // not saved by the plug-in
    m_viewer.closeByUser(m_viewer.activeDocument());
    documents().OpenAtHit(2, m_b, 2);
    EXPECT_EQ(documentAt(m_b).viewState.zoomMode, kFalbrixZoomFitPage);
    EXPECT_EQ(documentAt(m_b).viewState.zoom, 0x8000);
}

TEST_F(DocumentOpenerTest, ADocumentBroughtToTheFrontTakesThePageChange) {
    ASSERT_TRUE(m_viewer.choose(kStartItemName)); // the marking pass runs from here on
    documents().OpenAtHit(1, m_a, 1);
    const std::string c = addPdf("c.pdf", {4, {}, true});
    m_viewer.openByUser(c);
    m_viewer.drawPage(); // the marking pass follows the document in front
    documents().OpenAtHit(1, m_a, 3);
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 1);
    // The page change goes to the document in front, although the hit names the first file: its
    // number is unchanged, so no file is opened.
    EXPECT_EQ(documentAt(c).currentPage, 2);
    EXPECT_EQ(documentAt(m_a).currentPage, 0);
    EXPECT_EQ(m_viewer.activePath(), c);
}

TEST_F(DocumentOpenerTest, AfterACollectionOpenedTheFirstHitAlwaysOpensItsFile) {
    documents().OpenAtHit(1, m_a, 1);
    // Without the remembered number, the hit counts as a change of document even though number and
    // path are the same, so the file is closed and opened again.
    documents().forgetLastDocumentNumber();
    documents().OpenAtHit(1, m_a, 2);
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 2);
    EXPECT_EQ(m_viewer.callCount("CloseDocument"), 1);
    EXPECT_EQ(m_viewer.documents.size(), 1u);
    EXPECT_EQ(documentAt(m_a).currentPage, 1);
}

TEST_F(DocumentOpenerTest, CloseAllDocumentsClosesEveryDocumentAndKeepsTheLastViewState) {
    const std::string c = addPdf("c.pdf");
    m_viewer.openByUser(m_a);
    m_viewer.openByUser(m_b);
    m_viewer.openByUser(c);
    documentAt(m_a).viewState = viewState(kFalbrixZoomFixed, 0x11000);
    documentAt(m_b).viewState = viewState(kFalbrixZoomFixed, 0x22000);
    documentAt(c).viewState = viewState(kFalbrixZoomFixed, 0x33000);
    documents().CloseAllDocuments();
    EXPECT_TRUE(m_viewer.documents.empty());
    // Closing runs from the front document backwards, the reverse of the opening order. Each one
    // saves its view state over the last, so the first file's zoom 0x11000 remains.
    EXPECT_EQ(m_viewer.callsNamed("CloseDocument"),
              (std::vector<std::string>{"CloseDocument " + c, "CloseDocument " + m_b,
                                        "CloseDocument " + m_a}));
    EXPECT_EQ(state().savedViewState.zoom, 0x11000);
    EXPECT_TRUE(state().viewStateSaved);
}

TEST_F(DocumentOpenerTest, CloseAllDocumentsStopsWhenTheViewerCannotClose) {
    m_viewer.openByUser(m_a);
    // A document that cannot be closed stays in front, so a loop that runs until no document is
    // left would never end unless it stops at the failure.
    m_viewer.failOperation("CloseDocument");
    documents().CloseAllDocuments();
    EXPECT_EQ(m_viewer.callCount("CloseDocument"), 1);
    EXPECT_EQ(m_viewer.documents.size(), 1u);
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
}

TEST_F(DocumentOpenerTest, CloseCurrentDocumentLeavesTheUsersDocuments) {
    m_viewer.openByUser(m_b);
    documents().OpenAtHit(1, m_a, 1);
    documents().CloseCurrentDocument();
    EXPECT_EQ(m_viewer.activePath(), m_b);
    EXPECT_EQ(state().currentDocument, nullptr);
    // With no current document left, the second call must not fall back to the user's document in
    // front.
    documents().CloseCurrentDocument();
    EXPECT_EQ(m_viewer.callCount("CloseDocument"), 1);
}

TEST_F(DocumentOpenerTest, OnlyTheCurrentDocumentsClosingClearsIt) {
    documents().OpenAtHit(1, m_a, 1);
    const FalbrixDocument current = state().currentDocument;
    const FalbrixDocument other = m_viewer.openByUser(m_b);
    // The viewer announces the closing of every document, so the handler has to compare the handle
    // before it clears its own.
    m_viewer.closeByUser(other);
    EXPECT_EQ(state().currentDocument, current);
}

TEST_F(DocumentOpenerTest, ARefusedViewStateDoesNotKeepTheDocumentFromShowing) {
    documents().OpenAtHit(1, m_a, 1);
    // Restoring the zoom is optional: its failure must be caught apart from the rest, so that the
    // page and the page count are still set.
    m_viewer.failOperation("SetViewState");
    documents().OpenAtHit(2, m_b, 3);
    EXPECT_EQ(m_viewer.activePath(), m_b);
    EXPECT_EQ(documentAt(m_b).currentPage, 2);
    EXPECT_EQ(state().pageCount, 3);
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
}

TEST_F(DocumentOpenerTest, AViewerFailureWhileShowingLeavesTheStateUsable) {
    m_viewer.failOperation("GoToPage");
    documents().OpenAtHit(1, m_a, 2);
    // The failure leaves the showing step at once, so the refresh after GoToPage is not reached.
    EXPECT_EQ(m_viewer.callCount("RefreshPageView"), 0);
    EXPECT_EQ(state().lastDocumentNumber, 1);
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
    m_viewer.stopFailing("GoToPage");
    // The document stayed open and its number was kept, so the retry only has to turn the page.
    documents().OpenAtHit(1, m_a, 2);
    EXPECT_EQ(documentAt(m_a).currentPage, 1);
}

// Paths come from the data set: one that leads out of the collection folder is never opened,
// even where a file lies at its end; sub-folders of the collection are opened.
TEST_F(DocumentOpenerTest, DocumentsNamedOutsideTheCollectionFolderAreNotOpened) {
    // This file exists and is registered with the viewer, so only the check of the path can keep
    // it from being opened.
    const std::string outside = addPdf("outside.pdf");
    std::filesystem::create_directories(folder() + "/coll/Sub");
    const std::string inside = addPdf("coll/Sub/inside.pdf");
    DataSetBuilder builder;
    const int escaping = builder.addDocument("../outside.pdf", "Outside", 1);
    const int absolute = builder.addDocument(outside, "Absolute", 1);
    const int below = builder.addDocument("Sub/inside.pdf", "Inside", 1);
    for (const int document : {escaping, absolute, below}) {
        builder.addWord(document, 0, "wort");
    }
    builder.addFlatChain("Coll");
    builder.write(folder() + "/coll/data");
    OpenCollection& collection = plugin().collection;
    collection.location.collectionFolder = folder() + "/coll";
    collection.data.setDataFolder(folder() + "/coll/data");
    ASSERT_EQ(collection.data.open(), 1);

    for (const int document : {escaping, absolute, below}) {
        const uint32_t index = 2 + static_cast<uint32_t>(document); // the chain's records
        documents().OpenAtHit(static_cast<int32_t>(index), collection.documentPath(index), 1);
    }
    EXPECT_EQ(m_viewer.callsNamed("OpenDocument"),
              std::vector<std::string>{"OpenDocument " + withBackslashes(inside)});
}

TEST_F(DocumentOpenerTest, WhatIsNoRegularFileIsNeverHandedToTheViewer) {
    const FifoFeeder fifo(folder() + "/fifo.pdf", "%PDF-1.4\n");
    // Both paths are registered with the fake, which would open them if asked; the refusal has to
    // come from the plug-in.
    m_viewer.addFile(fifo.path(), {1, {}, true});
    const std::string folderPath = folder() + "/folder.pdf";
    std::filesystem::create_directory(folderPath);
    m_viewer.addFile(folderPath, {1, {}, true});
    documents().OpenAtHit(1, fifo.path(), 1);
    documents().OpenAtHit(2, folderPath, 1);
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 0);
    // Merely opening a FIFO for reading can block or use up its data, so the plug-in must decide
    // from the file type without opening it.
    EXPECT_EQ(fifo.readersFed(), 0);
}

TEST_F(DocumentOpenerTest, ShowPageWithoutAnyDocumentDoesNothing) {
    documents().ShowPage(1);
    EXPECT_EQ(m_viewer.callCount("GoToPage"), 0);
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 0);
}

} // namespace
} // namespace falbrix::testing
