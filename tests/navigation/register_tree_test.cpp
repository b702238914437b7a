/*
 * Checks the register in two layers: the functions that form a keyword line and a heading's key,
 * tried on records made by hand, and RegisterTree driven through activate, click and reset. The
 * fixture builds a small collection, lets the tree write into a RecordingOutline and notes the
 * pages it asks to open, so tests compare text lines and pairs of document and page. A selection
 * has to be activated before there are headings to click, and a heading's lines appear with its
 * first click. The last test feeds levels that are too deep and a chain that loops.
 */
#include "plugin/navigation/register_tree.h"

#include "tests/navigation/built_structure.h"
#include "tests/navigation/recording_outline.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace falbrix {
namespace {

using testing::BuiltStructure;
using testing::RecordingOutline;
using Lines = std::vector<std::string>;
using Opened = std::vector<std::pair<int32_t, int32_t>>; // document, page

TEST(KeywordLineTest, NamesTheLevelsFromThreeOnAndThePage) {
    // Indexed by level; the names of a line start at slot 3.
    KeywordLevelNames names{};
    names[3] = "Apfel";
    names[4] = "Ernte";
    struct Case {
        int level;
        uint8_t textMode;
        uint16_t page;
        const char* line;
    };
    // In these cases textMode 1 counts the record's own level among the names, while 0 stops one
    // level above. At level 4 that gives "Apfel Ernte" with mode 1 but only "Apfel" with mode 0,
    // although names[4] is filled both times. At level 3 with mode 0 no name is left. 65535 is the
    // largest page a uint16_t holds.
    const Case cases[] = {
        {3, 1, 12, " Apfel [12]"},       // a keyword with its own text
        {4, 0, 30, " Apfel [30]"},       // a further page of the keyword above it
        {4, 1, 31, " Apfel Ernte [31]"}, // a sub-keyword
        {3, 0, 7, " [7]"},               // nothing but the page
        {5, 0, 65535, " Apfel Ernte [65535]"},
    };
    for (const Case& c : cases) {
        StructureRecord keyword{};
        keyword.textMode = c.textMode;
        keyword.target = c.page;
        EXPECT_EQ(keywordLine(names, c.level, keyword), c.line);
    }
}

TEST(KeywordLineTest, ALineLongerThanItsBufferLosesTheEndOfItsNamesButKeepsItsPage) {
    // Levels 3 to 9 would need 7 * 701 = 4907 characters with their blanks, before the page is
    // added.
    const std::string longName(700, 'x');
    KeywordLevelNames names{};
    for (size_t level = 3; level < names.size(); ++level) {
        names[level] = longName;
    }
    StructureRecord keyword{};
    keyword.textMode = 1;
    keyword.target = 5;
    const std::string line = keywordLine(names, 9, keyword);
    EXPECT_EQ(line.size(), kKeywordLineLength);
    EXPECT_EQ(line.substr(line.size() - 4), " [5]");
    EXPECT_EQ(line.substr(0, 2), " x");
    // The first blank is at 0 and its name fills 1 to 700, so the second blank falls on 701.
    EXPECT_EQ(line.substr(701, 2), " x") << "the second name follows the first whole";
}

TEST(HeadingKeyTest, GroupWordsAndFirstBytes) {
    struct Case {
        const char* text;
        uint8_t textMode;
        int key;
    };
    // Modes 2 and 3 look up group words whatever their letter case: signs give 0, numbers give 1.
    // Modes 0 and 1 take the first byte as unsigned, so "zahlen" with mode 1 gives 'z', and 0xC4
    // gives 196 rather than a negative number. An empty text gives 0.
    const Case cases[] = {
        {"zeichen", 2, 0}, {"characters", 3, 0},  {"zahlen", 2, 1},      {"ZAHLEN", 2, 1},
        {"Numbers", 2, 1}, {"Symbole", 2, 0},     {"zahlen", 1, 'z'},    {"a", 0, 'a'},
        {"A", 1, 'A'},     {"\xC4pfel", 0, 0xC4}, {"\xE4pfel", 0, 0xE4}, {"\xFF", 0, 255},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StructureRecord heading{};
        heading.textMode = c.textMode;
        EXPECT_EQ(headingKey(heading, c.text), c.key);
    }
}

// Alpha and Beta below "Gruppe" (Alpha twice), Gamma below "Andere", and an empty group.
DataSetBuilder registerCollection() {
    DataSetBuilder builder;
    const int alpha = builder.addDocument("alpha.pdf", "Alpha");
    const int beta = builder.addDocument("beta.pdf", "Beta");
    const int gamma = builder.addDocument("gamma.pdf", "Gamma");
    // A contents entry among the keywords: no expected register below shows "Kapitel".
    builder.addContentsEntry(alpha, "Kapitel", 1, 1);
    // Level 2 makes a heading, and the deeper entries added after it become its lines, so the
    // order of these calls decides which heading a keyword belongs to.
    builder.addKeywordEntry(alpha, "A", 2, 20);
    builder.addKeywordEntry(alpha, "Apfel", 3, 12, 1);
    // Without text of its own, this entry shows as " Apfel [30]" below " Apfel [12]".
    builder.addKeywordEntry(alpha, "", 4, 30);
    builder.addKeywordEntry(alpha, "Ernte", 4, 31, 1);
    builder.addKeywordEntry(alpha, "", 3, 7);
    builder.addKeywordEntry(alpha, "B", 2, 1);
    builder.addKeywordEntry(alpha, "Birne", 3, 9, 1);
    builder.addKeywordEntry(beta, "A", 2, 2);
    builder.addKeywordEntry(beta, "Ahorn", 3, 5, 1);
    builder.addKeywordEntry(beta, "a", 2, 3);
    builder.addKeywordEntry(beta, "ast", 3, 4, 1);
    builder.addKeywordEntry(beta, "\xC4", 2, 6);
    builder.addKeywordEntry(beta, "\xC4rger", 3, 6, 1);
    builder.addKeywordEntry(beta, "ZAHLEN", 2, 8, 2);
    builder.addKeywordEntry(beta, "1900", 3, 8, 1);
    builder.addKeywordEntry(beta, "Symbole", 2, 9, 2);
    builder.addKeywordEntry(beta, "&", 3, 9, 1);
    builder.addKeywordEntry(gamma, "numbers", 2, 6, 2);
    builder.addKeywordEntry(gamma, "42", 3, 6, 1);
    builder.addKeywordEntry(gamma, "zeichen", 2, 7, 2);
    builder.addKeywordEntry(gamma, "\xA7", 3, 7, 1);
    // Selections and opened pages name a document by its record in this chain, not by the number
    // addDocument returned. An entry put in front of these would shift the constants below.
    builder.addChainEntry("Sammlung", 1); // record 1
    builder.addChainEntry("Gruppe", 2);   // 2
    builder.addChainEntry("", 3, alpha);  // 3: Alpha's document record
    builder.addChainEntry("", 3, beta);   // 4
    builder.addChainEntry("", 3, alpha);  // 5: Alpha again
    builder.addChainEntry("Leer", 2);     // 6
    builder.addChainEntry("Andere", 2);   // 7
    builder.addChainEntry("", 3, gamma);  // 8
    return builder;
}

// Alpha is reached through records 3 and 5; the tests expect the first of them to be reported.
constexpr int32_t kAlpha = 3, kBeta = 4, kGamma = 8;
constexpr int32_t kSammlung = 1, kGruppe = 2, kLeer = 6;

class RegisterTreeTest : public ::testing::Test {
protected:
    void activate(ContentsSelection selection) {
        m_selected = selection;
        m_reg.activate(m_built.shards(), m_selected);
    }
    // Looks at the top level only and respects letter case, so "A" finds neither "a" nor a line
    // further down.
    OutlineItem top(const std::string& text) const {
        for (OutlineItem item = m_view.rootItem(); item; item = m_view.nextSibling(item)) {
            if (m_view.textOf(item) == text) {
                return item;
            }
        }
        return nullptr;
    }

    BuiltStructure m_built{registerCollection()};
    RecordingOutline m_view;
    Opened m_opened;
    ContentsSelection m_selected;
    // Declared last because it is given m_view and its callback writes to m_opened: both must
    // exist before it and outlive it. The callback just notes the request.
    RegisterTree m_reg{
        m_view, [this](int32_t document, int32_t page) { m_opened.emplace_back(document, page); }};
};

TEST_F(RegisterTreeTest, StaysEmptyUntilSomethingIsChosen) {
    activate({});
    EXPECT_TRUE(m_view.lines().empty());
    EXPECT_EQ(m_view.deletions, 0) << "an unchanged selection builds nothing";
    // An empty group is still a new selection, so it is remembered as built although it brings no
    // heading.
    activate({0, kLeer});
    EXPECT_TRUE(m_view.lines().empty()) << "a heading with nothing below it";
    EXPECT_EQ(m_reg.builtSelection(), (ContentsSelection{0, kLeer}));
}

TEST_F(RegisterTreeTest, ADocumentsHeadingsComeFirstAndItsLinesOnTheFirstClick) {
    activate({1, kAlpha});
    // No '+' follows the headings: they are inserted without announcing children, and their lines
    // come with the click.
    EXPECT_EQ(m_view.lines(), (Lines{"A #8", "B #8"}));
    EXPECT_TRUE(m_view.waitCursorShown);
    EXPECT_EQ(m_view.waitCursorDepth, 0);
    EXPECT_GE(m_view.finishedFills, 1);

    m_reg.click(top("A"));
    EXPECT_EQ(m_view.selected, top("A"));
    EXPECT_EQ(m_reg.clickedItem(), top("A"));
    // Sorting puts the nameless page 7 first although it was added last, and the level 4 entries
    // stand one step below " Apfel [12]".
    EXPECT_EQ(m_view.lines(), (Lines{"A #8 *", "   [7] #12", "   Apfel [12] #12",
                                     "     Apfel [30] #12", "     Apfel Ernte [31] #12", "B #8"}));
    EXPECT_EQ(m_opened, (Opened{{kAlpha, 20}})) << "a heading opens its own page";

    // A second click neither rebuilds nor adds lines, but opens the page again.
    const int inserts = m_view.inserts;
    // The inserts counter shows a rebuild even where the resulting lines would look the same.
    m_reg.click(top("A"));
    EXPECT_EQ(m_view.inserts, inserts);
    EXPECT_EQ(m_opened, (Opened{{kAlpha, 20}, {kAlpha, 20}}));

    m_reg.click(m_view.find(" Apfel Ernte [31]"));
    EXPECT_EQ(m_opened.back(), std::make_pair(kAlpha, 31));
    const KeywordNode* node = m_reg.nodeOf(m_view.find(" [7]"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->documentIndex, kAlpha);
    EXPECT_EQ(node->page, 7u);
}

TEST_F(RegisterTreeTest, AHeadingMergesTheRegistersOfTheDocumentsBelowIt) {
    // Gruppe reaches records 3, 4 and 5. The two "A" headings share key 65 and become one, while
    // "a" (97) and 0xC4 (196) stay apart. Sorting ignores letter case, which puts "a" right behind
    // "A".
    activate({0, kGruppe});
    // Upper and lower case and accented letters keep headings of their own.
    EXPECT_EQ(m_view.lines(),
              (Lines{"A #8", "a #8", "B #8", "Symbole #8", "ZAHLEN #8", "\xC4 #8"}));
    m_reg.click(top("A"));
    // Alpha's lines once, although Alpha is reached twice, and Beta's below the same heading.
    EXPECT_EQ(m_view.lines(),
              (Lines{"A #8 *", "   [7] #12", "   Ahorn [5] #12", "   Apfel [12] #12",
                     "     Apfel [30] #12", "     Apfel Ernte [31] #12", "a #8", "B #8",
                     "Symbole #8", "ZAHLEN #8", "\xC4 #8"}));
    // Alpha comes before Beta in the chain, so the heading opens Alpha's page 20 and not Beta's
    // page 2.
    EXPECT_EQ(m_opened, (Opened{{kAlpha, 20}})) << "the document that first brought the heading";
    m_reg.click(m_view.find(" Ahorn [5]"));
    EXPECT_EQ(m_opened.back(), std::make_pair(kBeta, 5));
    m_reg.click(top("a"));
    EXPECT_EQ(m_view.textOf(m_view.firstChild(top("a"))), " ast [4]");
}

TEST_F(RegisterTreeTest, GroupWordsOfDifferentDocumentsShareTheirHeading) {
    // Sammlung also takes in Gamma, whose "numbers" and "zeichen" have the keys 1 and 0 of ZAHLEN
    // and Symbole. A shared heading keeps the text that came first, so the list equals the one for
    // Gruppe.
    activate({0, kSammlung});
    EXPECT_EQ(m_view.lines(), (Lines{"A #8", "a #8", "B #8", "Symbole #8", "ZAHLEN #8", "\xC4 #8"}))
        << "numbers joins ZAHLEN, zeichen joins Symbole";
    m_reg.click(top("ZAHLEN"));
    m_reg.click(top("Symbole"));
    const auto childrenOf = [&](OutlineItem heading) {
        Lines texts;
        for (OutlineItem line = m_view.firstChild(heading); line; line = m_view.nextSibling(line)) {
            texts.push_back(m_view.textOf(line));
        }
        return texts;
    };
    // Lines sort as text, not as numbers: '1' is below '4', so 1900 stands before 42.
    EXPECT_EQ(childrenOf(top("ZAHLEN")), (Lines{" 1900 [8]", " 42 [6]"}));
    EXPECT_EQ(childrenOf(top("Symbole")), (Lines{" & [9]", " \xA7 [7]"}));
    m_reg.click(m_view.find(" 42 [6]"));
    // Below a shared heading, a line still opens the document it came from.
    EXPECT_EQ(m_opened.back(), std::make_pair(kGamma, 6));
}

TEST_F(RegisterTreeTest, AnUnchangedSelectionKeepsTheRegisterAndANewOneRebuildsIt) {
    activate({1, kAlpha});
    // Unfolding A first makes a rebuild visible, since that would drop the lines and the '*'.
    m_reg.click(top("A"));
    const Lines expanded = m_view.lines();
    const int deletions = m_view.deletions;
    activate({1, kAlpha});
    EXPECT_EQ(m_view.lines(), expanded);
    EXPECT_EQ(m_view.deletions, deletions);

    activate({1, kBeta});
    EXPECT_EQ(m_view.deletions, deletions + 1);
    EXPECT_EQ(m_view.lines(), (Lines{"A #8", "a #8", "Symbole #8", "ZAHLEN #8", "\xC4 #8"}));
    // Beta has five headings and none has been clicked, so a higher count would mean leftovers
    // from Alpha's build.
    EXPECT_EQ(m_reg.nodeCount(), 5u) << "the items of the previous build are freed";
}

TEST_F(RegisterTreeTest, ResetEmptiesTheRegisterAndForgetsWhatItWasBuiltFor) {
    activate({1, kAlpha});
    m_reg.click(top("B"));
    m_reg.reset();
    EXPECT_TRUE(m_view.lines().empty());
    EXPECT_EQ(m_reg.nodeCount(), 0u);
    // Were the old selection still remembered, the activation below would count as unchanged and
    // leave the tree empty.
    EXPECT_EQ(m_reg.builtSelection(), ContentsSelection{});
    EXPECT_EQ(m_reg.clickedItem(), nullptr);
    activate({1, kAlpha});
    EXPECT_EQ(m_view.lines(), (Lines{"A #8", "B #8"})) << "the same selection builds again";
}

TEST(RegisterTreeDamage, DeepLevelsAndLoopingChainsEndCleanly) {
    DataSetBuilder builder;
    const int deep = builder.addDocument("deep.pdf", "Tief");
    builder.addKeywordEntry(deep, "T", 2, 1);
    // Twelve keywords, each a level below the one before, with the level as page: k3 on page 3 up
    // to k14 on page 14.
    for (uint8_t level = 3; level <= 14; ++level) {
        builder.addKeywordEntry(deep, "k" + std::to_string(level), level, level, 1);
    }
    builder.addChainEntry("Sammlung", 1);
    builder.addChainEntry("", 2, deep); // record 2
    BuiltStructure built(builder);
    RecordingOutline view;
    Opened opened;
    RegisterTree reg(view,
                     [&](int32_t document, int32_t page) { opened.emplace_back(document, page); });
    reg.activate(built.shards(), {1, 2});
    reg.click(view.rootItem());
    // Levels 3 to 9 nest; deeper ones stay beside level 9, each named as level 9.
    OutlineItem line = view.rootItem();
    std::string names;
    // Stops at 8 so that line ends on the item of k8, whose children are level 9 and everything
    // deeper.
    for (int level = 3; level <= 8; ++level) {
        line = view.firstChild(line);
        names += " k" + std::to_string(level);
        ASSERT_EQ(view.textOf(line), names + " [" + std::to_string(level) + "]");
    }
    Lines deepest;
    for (OutlineItem item = view.firstChild(line); item; item = view.nextSibling(item)) {
        deepest.push_back(view.textOf(item));
        EXPECT_EQ(view.firstChild(item), nullptr);
    }
    // Here names holds k3 to k8. Each deeper keyword takes the place of the level 9 name instead
    // of adding to it. As '1' is below '9', k10 to k14 sort ahead of k9.
    EXPECT_EQ(deepest, (Lines{names + " k10 [10]", names + " k11 [11]", names + " k12 [12]",
                              names + " k13 [13]", names + " k14 [14]", names + " k9 [9]"}));

    // The last keyword now points back at the heading's first keyword: the walk still ends.
    const uint32_t last = built.structure().recordCount() - 1;
    const uint32_t firstKeyword = last - 11;
    ASSERT_EQ(built.structure().recordText(firstKeyword), "k3");
    // A second build from the same builder numbers its records alike, so the positions found above
    // fit it too.
    BuiltStructure looped(builder);
    looped.setNext(last, firstKeyword);
    RecordingOutline loopView;
    RegisterTree loopRegister(loopView, [](int32_t, int32_t) {});
    loopRegister.activate(looped.shards(), {1, 2});
    loopRegister.click(loopView.rootItem());
    // The bound leaves room for one item per record; a walk going round the loop would exceed it
    // or not return.
    EXPECT_LE(loopView.inserts, static_cast<int>(looped.structure().recordCount()));
}

} // namespace
} // namespace falbrix
