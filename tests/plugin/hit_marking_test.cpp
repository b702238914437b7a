/*
 * Drives the plug-in's hit marking against the scripted viewer: a document is opened, the query's
 * mark words are set, and a drawn page triggers one marking pass. The results are read back from
 * the viewer's recorded highlights and call log. The fixture must choose the start item before any
 * drawing, because otherwise no procedure would be there to react to it. Expected ranges are pairs
 * of first word index, counted from 0, and word count. Besides the ranges, the tests check that a
 * pass, even one cut short by a failing viewer call, leaves no page acquired and no exception
 * frame pushed.
 */
#include "plugin/viewer/plugin_entry.h"
#include "plugin/viewer/start_menu.h"
#include "tests/plugin/plugin_fixture.h"

#include <gtest/gtest.h>

namespace falbrix::testing {
namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Keeps order and duplicates, so comparing the result also checks the order in which the terms
// were marked.
Ranges rangesOf(const FakeHighlight& highlight) {
    Ranges ranges;
    for (const FalbrixWordRange& range : highlight.ranges) {
        ranges.emplace_back(range.first, range.count);
    }
    return ranges;
}

class HitMarkingTest : public PluginTest {
protected:
    void SetUp() override {
        loadPlugin();
        ASSERT_TRUE(m_viewer.choose(kStartItemName)); // registers the page-drawn procedure
    }
    // Opens a one-page document with those words, as a chosen hit does, and draws it.
    void showAndDraw(std::vector<FakeWord> words, const std::string& markWords) {
        // The mark words stay set after this helper, so a later drawing in the same test searches
        // for them again.
        const std::string path = addPdf("page.pdf", {1, {std::move(words)}, true});
        plugin().documents.OpenAtHit(1, path, 1);
        plugin().marking.setMarkWords(markWords);
        // Clearing the log after the opening leaves only the calls of the drawing itself, which is
        // what the call counts rely on.
        m_viewer.calls.clear();
        m_viewer.drawPage();
    }
    // Holds after failed passes too: every acquired page must be released and every pushed
    // exception frame popped.
    void expectPassLeftNothingBehind() {
        EXPECT_EQ(m_viewer.acquiredPages(), 0);
        EXPECT_EQ(m_viewer.pushedFrames(), 0u);
    }
};

// The signs are stripped, and a term with a minus is marked like the others: "haus" is found
// inside word 1, "Rathaus", and "boot" inside word 7, "Bootssteg", both regardless of case.
TEST_F(HitMarkingTest, MarksTheQueryWordsInRed) {
    showAndDraw(wordsOf("Das Rathaus steht am Markt und der Bootssteg"), "+haus -boot ");
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    const FakeHighlight& marked = m_viewer.highlights[0];
    EXPECT_EQ(rangesOf(marked), (Ranges{{1, 1}, {7, 1}}));
    EXPECT_EQ(marked.page, 0);
    EXPECT_EQ(marked.color.space, kFalbrixColorSpaceRgb);
    EXPECT_EQ(marked.color.value[0], 0x10000);
    EXPECT_EQ(marked.color.value[1], 0);
    EXPECT_EQ(marked.color.value[2], 0);
    expectPassLeftNothingBehind();
}

// Ranges come in term order, not page order: "haus" gives word 2 before "ber" gives word 0. "erd"
// finds nothing, since the space after the first word separates its "er" from the "d" of "das".
TEST_F(HitMarkingTest, AnUmlautBeforeTheTermKeepsTheRangesRight) {
    showAndDraw({{"\xDC"
                  "ber",
                  FALBRIX_WORD_FOLLOWED_BY_SPACE},
                 {"das", FALBRIX_WORD_FOLLOWED_BY_SPACE},
                 {"Haus.", 0}},
                "haus ber erd ");
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(rangesOf(m_viewer.highlights[0]), (Ranges{{2, 1}, {0, 1}}));
}

// The phrase falls apart into "rotes" (word 1) and "haus" (word 2), and "h?au*s" loses its
// wildcards and becomes "haus" again. Word 2 is therefore listed twice; hits of different terms
// are not merged.
TEST_F(HitMarkingTest, QuotedPhrasesAndWildcardsAreLookedForAsPlainTerms) {
    showAndDraw(wordsOf("ein rotes Haus"), "\"rotes haus\" h?au*s ");
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(rangesOf(m_viewer.highlights[0]), (Ranges{{1, 1}, {2, 1}, {2, 1}}));
}

TEST_F(HitMarkingTest, WithoutTermsNoViewerCallIsMade) {
    showAndDraw(wordsOf("Haus"), "");
    // Only the page-drawn procedure's own look at the document in front.
    EXPECT_EQ(m_viewer.calls, std::vector<std::string>{"GetActiveDocument"});

    plugin().marking.clearMarkWords();
    m_viewer.calls.clear();
    plugin().marking.MarkHits();
    EXPECT_TRUE(m_viewer.calls.empty());
    EXPECT_TRUE(m_viewer.highlights.empty());
}

TEST_F(HitMarkingTest, ReadsThePageWordsOnceAPassWhateverTheNumberOfTerms) {
    showAndDraw(wordsOf("Das Rathaus steht am Markt und der Bootssteg"), "haus markt boot ");
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(rangesOf(m_viewer.highlights[0]), (Ranges{{1, 1}, {4, 1}, {7, 1}}));
    // Eight words are read eight times in all; reading them anew for each of the three terms would
    // give 24.
    for (const char* read : {"GetNthWord", "GetWordText", "GetWordAttributes"}) {
        EXPECT_EQ(m_viewer.callCount(read), 8) << read;
    }

    // Each drawing is a pass of its own, which reads the words anew.
    m_viewer.calls.clear();
    m_viewer.drawPage();
    ASSERT_EQ(m_viewer.highlights.size(), 2u);
    EXPECT_EQ(rangesOf(m_viewer.highlights[1]), (Ranges{{1, 1}, {4, 1}, {7, 1}}));
    EXPECT_EQ(m_viewer.callCount("GetNthWord"), 8);
}

// Once quotes, wildcards and signs are stripped, no term has a letter left, so the pass ends
// without reading a word.
TEST_F(HitMarkingTest, TermsWithNothingLeftMarkNothing) {
    showAndDraw(wordsOf("Haus"), "\"\" * ?! - ");
    EXPECT_TRUE(m_viewer.highlights.empty());
    EXPECT_EQ(m_viewer.callCount("GetNthWord"), 0);
    expectPassLeftNothingBehind();
}

TEST_F(HitMarkingTest, APageWithoutWordsOrWithoutWordFinderMarksNothing) {
    showAndDraw({}, "haus ");
    EXPECT_TRUE(m_viewer.highlights.empty());
    EXPECT_EQ(m_viewer.callCount("CreateWordSelection"), 0);
    expectPassLeftNothingBehind();

    // The mark words "haus " from the first half still apply here, so the missing word finder
    // alone keeps the word "Haus" from being marked.
    const std::string scanned = addPdf("scanned.pdf", {1, {wordsOf("Haus")}, false});
    plugin().documents.OpenAtHit(2, scanned, 1);
    m_viewer.calls.clear();
    m_viewer.drawPage();
    EXPECT_TRUE(m_viewer.highlights.empty());
    EXPECT_EQ(m_viewer.callCount("AcquireWordList"), 0);
    // The colour is set even though no word list can be acquired afterwards.
    EXPECT_EQ(m_viewer.callCount("SetPageViewColor"), 1);
    expectPassLeftNothingBehind();
}

TEST_F(HitMarkingTest, MarksThePageShownInTheDocumentInFront) {
    const std::string book = addPdf("book.pdf", {3, {wordsOf("eins"), wordsOf("zwei Haus")}, true});
    // Hits count pages from 1 while the viewer counts from 0, so page 2 is recorded as page 1 in
    // the highlight below.
    plugin().documents.OpenAtHit(1, book, 2);
    plugin().marking.setMarkWords("haus ");
    m_viewer.drawPage();
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(m_viewer.highlights[0].page, 1);
    EXPECT_EQ(rangesOf(m_viewer.highlights[0]), (Ranges{{1, 1}}));

    const std::string other = addPdf("other.pdf", {1, {wordsOf("Haus am See")}, true});
    // This document is not opened through OpenAtHit, yet it is marked with the same words and
    // becomes the current document.
    const FalbrixDocument front = m_viewer.openByUser(other);
    m_viewer.drawPage();
    ASSERT_EQ(m_viewer.highlights.size(), 2u);
    EXPECT_EQ(m_viewer.highlights[1].path, other);
    EXPECT_EQ(plugin().documents.state().currentDocument, front);
}

// All 1500 ranges must go into a single selection; splitting them would show as several
// CreateWordSelection calls.
TEST_F(HitMarkingTest, MoreThanAThousandPlacesAreAllMarked) {
    showAndDraw(std::vector<FakeWord>(1500, {"Banane", FALBRIX_WORD_FOLLOWED_BY_SPACE}), "ban ");
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(m_viewer.highlights[0].ranges.size(), 1500u);
    EXPECT_EQ(m_viewer.callsNamed("CreateWordSelection"),
              std::vector<std::string>{"CreateWordSelection 1500"});
}

TEST_F(HitMarkingTest, AWordLongerThanTheTextBufferIsCutNotOverrun) {
    // "haus" starts at offset 150 and fits into the 200 characters asked for, while "boot" starts
    // at 254 and is cut off. As duplicates are kept, finding both would give the range twice.
    const std::string longWord = std::string(150, 'x') + "haus" + std::string(100, 'y') + "boot";
    showAndDraw({{longWord, 0}}, "haus boot ");
    EXPECT_EQ(m_viewer.callsNamed("GetWordText").front(), "GetWordText 200");
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(rangesOf(m_viewer.highlights[0]), (Ranges{{0, 1}}));
}

// The first afterCalls calls of the operation succeed and the next one fails; 2 for GetNthWord
// breaks the pass at the third word, after reading has begun.
struct FailureCase {
    const char* operation;
    int afterCalls;
};

class MarkingFailures : public HitMarkingTest, public ::testing::WithParamInterface<FailureCase> {};

// ReleaseWordList is among the cases, so a failure there must also prevent the highlight, although
// the words have been read by then.
TEST_P(MarkingFailures, EndThePassWithoutMarksAndGiveEverythingBack) {
    const std::string path = addPdf("page.pdf", {1, {wordsOf("Haus und Boot")}, true});
    plugin().documents.OpenAtHit(1, path, 1);
    plugin().marking.setMarkWords("haus boot ");
    m_viewer.failOperation(GetParam().operation, GetParam().afterCalls);
    m_viewer.drawPage();
    EXPECT_TRUE(m_viewer.highlights.empty());
    expectPassLeftNothingBehind();

    // The next drawing marks again.
    m_viewer.stopFailing(GetParam().operation);
    m_viewer.drawPage();
    ASSERT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(rangesOf(m_viewer.highlights[0]), (Ranges{{0, 1}, {2, 1}}));
    expectPassLeftNothingBehind();
}

// The operation's name becomes the test's name, so each operation can appear only once in the
// list.
INSTANTIATE_TEST_SUITE_P(
    Operations, MarkingFailures,
    ::testing::Values(FailureCase{"GetPageView", 0}, FailureCase{"GetPageNumber", 0},
                      FailureCase{"AcquirePage", 0}, FailureCase{"SetPageViewColor", 0},
                      FailureCase{"GetWordFinder", 0}, FailureCase{"AcquireWordList", 0},
                      FailureCase{"ReleaseWordList", 0}, FailureCase{"GetNthWord", 2},
                      FailureCase{"GetWordText", 1}, FailureCase{"GetWordAttributes", 0},
                      FailureCase{"CreateWordSelection", 0}, FailureCase{"HighlightSelection", 0}),
    [](const auto& info) { return std::string(info.param.operation); });

// ReleasePage stands apart from the parameterised failures because the highlight is already drawn
// when it fails, so one mark remains. Only the frames are checked, since the page could not be
// given back.
TEST_F(HitMarkingTest, AFailedPageReleaseEndsQuietly) {
    m_viewer.failOperation("ReleasePage");
    showAndDraw(wordsOf("Haus"), "haus ");
    EXPECT_EQ(m_viewer.highlights.size(), 1u);
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
}

// With the navigator ended, a drawing does not even ask for the active document, unlike a pass
// that merely has no terms.
TEST_F(HitMarkingTest, AClosedNavigatorMarksNoMore) {
    endNavigator();
    showAndDraw(wordsOf("Haus"), "haus ");
    EXPECT_TRUE(m_viewer.highlights.empty());
    EXPECT_TRUE(m_viewer.calls.empty());
}

} // namespace
} // namespace falbrix::testing
