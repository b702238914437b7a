#include "plugin/search/query_parser.h"

#include "common/text/normalize.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace falbrix {
namespace {

struct ParseCase {
    std::string query;
    int code;
    std::string tree; // describe() of the tree, "" when none is left
    std::string terms;
};

std::string describeTree(const QueryParser& parser) {
    return parser.tree() ? parser.tree()->describe() : "";
}

void expectParses(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        SCOPED_TRACE("query \"" + c.query + "\"");
        QueryParser parser;
        std::string text = c.query;
        EXPECT_EQ(parser.parseQuery(text), c.code);
        EXPECT_EQ(describeTree(parser), c.tree);
        EXPECT_EQ(parser.termList().text(), c.terms);
    }
}

// n terms "t1 t2 ..." of `length` characters each, their first letter counting up from 'a'.
std::string termsOfLength(int count, size_t length, const char* separator = " ") {
    std::string query;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            query += separator;
        }
        query += std::string(length, static_cast<char>('a' + i));
    }
    return query;
}

TEST(QueryParser, WellFormedBooleanQueriesBuildTheirTree) {
    expectParses({
        {"bau und haus", 2, "(1 & 2)", "bau haus "},
        {"bau oder haus", 2, "(1 | 2)", "bau haus "},
        {"(bau and haus) or hof", 3, "((1 & 2) | 3)", "bau haus hof "},
        {"bau & (haus or hof)", 3, "(1 & (2 | 3))", "bau haus hof "},
        {"bau not haus", 2, "(1 ~ 2)", "bau haus "},
        {"bau and not(haus or hof)", 3, "(1 ~ (2 | 3))", "bau haus hof "},
        // The "&" stays on the operator stack.
        {"bau and not haus", 2, "(1 ~ 2)", "bau haus "},
        {"bau&(haus|hof)", 3, "(1 & (2 | 3))", "bau haus hof "},
        {"(bau~haus)|hof", 3, "((1 ~ 2) | 3)", "bau haus hof "},
        {"((bau or haus) and (hof or dach)) not keller", 5, "(((1 | 2) & (3 | 4)) ~ 5)",
         "bau haus hof dach keller "},
        {"haus* or *hof", 2, "(1 | 2)", "haus* *hof "},
        {"h!us and h?f", 2, "(1 & 2)", "h!us h?f "},
        // As many "&" as terms is still accepted; the spare one stays on the stack.
        {"haus and and hof", 2, "(1 & 2)", "haus hof "},
    });
}

TEST(QueryParser, RunsOfOneAssociativeOperatorJoinFromTheRight) {
    expectParses({
        {"bau and haus and hof", 3, "(1 & (2 & 3))", "bau haus hof "},
        {"bau or haus or hof or dach", 4, "(1 | (2 | (3 | 4)))", "bau haus hof dach "},
        {"(bau or haus) and hof and dach", 4, "((1 | 2) & (3 & 4))", "bau haus hof dach "},
        {"bau and and and haus hof", 3, "(1 & (2 & 3))", "bau haus hof "},
        {termsOfLength(8, 3, " or "), 8, "(1 | (2 | (3 | (4 | (5 | (6 | (7 | 8)))))))",
         termsOfLength(8, 3) + " "},
    });
}

TEST(QueryParser, OneTermAndTheWordFormBuildNoTree) {
    expectParses({
        {"haus", 1, "", "haus "},
        // The single-term rule comes before the bracket and operator tests.
        {"(haus", 1, "", "haus "},
        {"or or haus", 1, "", "haus "},
        {"haus & & &", 1, "", "haus "},
        {"&", 1, "", ""},
        {"x & y", 1, "", ""},
        {"+haus -hof", 1, "", "+haus -hof "},
        {"+haus hof", 1, "", "+haus hof "},
        {"bau and +haus", 1, "", "bau +haus "},
        // Short terms are the search's business in the word form.
        {"+ab -hof", 1, "", "+ab -hof "},
        {"ab", 1, "", "ab "},
    });
}

TEST(QueryParser, PlainWordsAreSearchedTogether) {
    expectParses({
        {"bau haus", 1, "", "bau haus "},
        {"bau haus hof", 1, "", "bau haus hof "},
        {"ab haus", 1, "", "ab haus "},
        {"bau + haus", 1, "", "bau haus "},
        {"a1 a2 a3 a4 a5 a6 a7 a8", 1, "", "a1 a2 a3 a4 a5 a6 a7 a8 "},
        // One-character words are dropped, so nothing is left.
        {"a b", kNothingToEvaluate, "", ""},
    });
}

TEST(QueryParser, RejectedQueriesGiveTheirCodeAndNoTree) {
    expectParses({
        {"", kNothingToEvaluate, "", ""},
        {"    ", kNothingToEvaluate, "", ""},
        {"+ -", kNothingToEvaluate, "", ""},
        {"a1 a2 a3 a4 a5 a6 a7 a8 a9", kTooManyTerms, "", "a1 a2 a3 a4 a5 a6 a7 a8 a9 "},
        {"a1 or a2 or a3 or a4 or a5 or a6 or a7 or a8 or a9 or", kTooManyTerms, "",
         "a1 a2 a3 a4 a5 a6 a7 a8 a9 "},
        {"(haus or hof", kBracketMismatch, "", "haus hof "},
        {"haus or hof)", kBracketMismatch, "", "haus hof "},
        {"(", kBracketMismatch, "", ""},
        {"+haus and (hof)", kBracketsWithSigns, "", "+haus hof "},
        {"(+haus) -hof", kBracketsWithSigns, "", "+haus -hof "},
        {"haus or or or hof", kTooManyOperators, "", "haus hof "},
        {"haus not not not hof", kTooManyOperators, "", "haus hof "},
        {"& &", kTooManyOperators, "", ""},
        {"|", kTooManyOperators, "", ""},
        {"~", kTooManyOperators, "", ""},
    });
}

TEST(QueryParser, OperatorsThatFormNoSingleTreeAreMalformed) {
    expectParses({
        {"bau and haus or hof", kMalformedQuery, "", "bau haus hof "},
        // A ")" that finds no operator to close.
        {"(haus) and hof", kMalformedQuery, "", "haus hof "},
        {"(bau haus)", kMalformedQuery, "", "bau haus "},
        {"()", kMalformedQuery, "", ""},
        // An operator that finds only one operand.
        {"(not haus) and hof", kMalformedQuery, "", "haus hof "},
        // Only the exact "and not(" is rewritten; with a blank the "&" lacks an operand.
        // AND NOT is not associative, so its runs do not join.
        {"bau not haus not hof", kMalformedQuery, "", "bau haus hof "},
        {"bau and not haus and hof", kMalformedQuery, "", "bau haus hof "},
        // Two trees side by side.
        {"(bau and haus) (hof and dach)", kMalformedQuery, "", "bau haus hof dach "},
    });
}

// Brackets close the operators written last; an operator that they leave over must not drop
// out of the query unnoticed. Where AND NOT read as one operator gives one tree, that is the
// answer; otherwise the query is refused.
TEST(QueryParser, NoOperatorIsLeftOutUnnoticed) {
    expectParses({
        {"hof or bau and not (haus)", 3, "(1 | (2 ~ 3))", "hof bau haus "},
        {"hof or bau and not(haus)", 3, "(1 | (2 ~ 3))", "hof bau haus "},
        {"hof or bau und not (haus)", 3, "(1 | (2 ~ 3))", "hof bau haus "},
        {"hof or (bau and not haus)", 3, "(1 | (2 ~ 3))", "hof bau haus "},
        {"hof | bau & ~(haus)", 3, "(1 | (2 ~ 3))", "hof bau haus "},
        {"(hof or bau) and not (haus)", 3, "((1 | 2) ~ 3)", "hof bau haus "},
        {"hof and (bau or dach) and not (haus)", 4, "(1 & ((2 | 3) ~ 4))", "hof bau dach haus "},
        // The bracket closes the OR, the end the AND: nothing is left over.
        {"bau and haus or (hof)", 3, "(1 & (2 | 3))", "bau haus hof "},
        // A NOT or an AND that would be lost, with no reading that keeps it.
        {"bau not and haus", kMalformedQuery, "", "bau haus "},
        {"bau not not haus", kMalformedQuery, "", "bau haus "},
        {"bau and haus or not (hof)", kMalformedQuery, "", "bau haus hof "},
    });
}

TEST(QueryParser, BooleanQueriesWithShortTermsAreRefused) {
    expectParses({
        {"ab or haus", kShortTerm, "", "ab haus "},
        {"haus or h*", kShortTerm, "", "haus h* "},
        {"ab and cd", kShortTerm, "", "ab cd "},
        // Tested before the tree is built.
        {"ab and haus or hof", kShortTerm, "", "ab haus hof "},
    });
}

TEST(QueryParser, TextsBeyondTheLimitsAreTooLong) {
    const std::string longest(254, 'x');
    const std::string tooLong(255, 'x');
    const std::string halfOver(127, 'x');
    expectParses({
        {longest, 1, "", longest + " "},
        {tooLong, kQueryTooLong, "", ""},
        {"bau " + tooLong + " haus", kQueryTooLong, "", "bau "},
        {"bau or " + tooLong, kQueryTooLong, "", "bau "},
        // 126 + 1 + 126 + 1 characters fill the term list exactly.
        {termsOfLength(2, 126, " or "), 2, "(1 | 2)", termsOfLength(2, 126) + " "},
        {halfOver + " or " + std::string(127, 'y'), kQueryTooLong, "", halfOver + " "},
        // Eight terms of 30 fit; the ninth is refused as the ninth, not for its length.
        {termsOfLength(9, 30), kTooManyTerms, "", termsOfLength(8, 30) + " "},
        // The term list overflows at the eighth term, before the ninth is met.
        {termsOfLength(9, 35), kQueryTooLong, "", termsOfLength(7, 35) + " "},
        // 252 brackets and three tokens fill the token string; one more bracket does not fit.
        {std::string(252, '(') + "bau and haus", kBracketMismatch, "", "bau haus "},
        {std::string(253, '(') + "bau and haus", kQueryTooLong, "", "bau haus "},
    });
}

TEST(QueryParser, OperatorWordsIgnoreAsciiCase) {
    expectParses({
        {"Bau AND Haus", 2, "(1 & 2)", "Bau Haus "},
        {"bau Und haus", 2, "(1 & 2)", "bau haus "},
        {"bau Or haus", 2, "(1 | 2)", "bau haus "},
        {"bau ODER haus", 2, "(1 | 2)", "bau haus "},
        {"bau NOT haus", 2, "(1 ~ 2)", "bau haus "},
        {"bau AND NOT(haus OR hof)", 3, "(1 ~ (2 | 3))", "bau haus hof "},
        // Words that only begin like an operator are terms.
        {"ands ore", 1, "", "ands ore "},
    });
}

TEST(QueryParser, AndNotBracketIsReadAsAndNotWhateverItsSpelling) {
    struct Case {
        const char* query;
        const char* tree;
    };
    const Case cases[] = {
        {"bau and not (haus)", "(1 ~ 2)"},
        {"bau und not(haus)", "(1 ~ 2)"},
        {"bau & ~(haus)", "(1 ~ 2)"},
    };
    for (const Case& c : cases) {
        QueryParser parser;
        std::string text = c.query;
        EXPECT_GE(parser.parseQuery(text), 2) << c.query;
        EXPECT_EQ(describeTree(parser), c.tree) << c.query;
    }
}

TEST(QueryParser, AndNotBracketIsRewrittenOnceInTheCallersText) {
    QueryParser parser;
    std::string text = "bau and not(haus) and not(hof)";
    // The text keeps its second "and not("; the tokens are repaired instead.
    EXPECT_EQ(parser.parseQuery(text), 3);
    EXPECT_EQ(describeTree(parser), "((1 ~ 2) ~ 3)");
    EXPECT_EQ(text, "bau     not(haus) and not(hof)");

    // An "and" inside a word is no operator and stays.
    text = "band not(haus)";
    EXPECT_EQ(parser.parseQuery(text), 2);
    EXPECT_EQ(text, "band not(haus)");
    EXPECT_EQ(parser.termList().text(), "band haus ");

    text = "bau and not(haus or hof)";
    EXPECT_EQ(parser.parseQuery(text), 3);
    EXPECT_EQ(text, "bau     not(haus or hof)");
}

TEST(QueryParser, NormalisedQueriesParse) {
    struct Case {
        std::string typed;
        int code;
        std::string tree;
        std::string terms;
    };
    const Case cases[] = {
        {"Bau UND (H\xE4user ODER Hof)", 3, "(1 & (2 | 3))", "bau haeuser hof "},
        // The tab cuts the query before "or hof".
        {"bau and haus\tor hof", 2, "(1 & 2)", "bau haus "},
        {"\x8C"
         "bau and haus",
         kNothingToEvaluate, "", ""},
        {"Stra\xDF"
         "e not Weg",
         2, "(1 ~ 2)", "strasse weg "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QueryParser parser;
        std::string text = normalizeText(c.typed);
        EXPECT_EQ(parser.parseQuery(text), c.code);
        EXPECT_EQ(describeTree(parser), c.tree);
        EXPECT_EQ(parser.termList().text(), c.terms);
    }
}

TEST(QueryParser, EachParseReplacesTheLastQuery) {
    QueryParser parser;
    std::string text = "bau and haus";
    ASSERT_EQ(parser.parseQuery(text), 2);
    ASSERT_NE(parser.tree(), nullptr);

    text = "(bau or haus) and hof";
    ASSERT_EQ(parser.parseQuery(text), 3);
    EXPECT_EQ(parser.tree()->describe(), "((1 | 2) & 3)");
    EXPECT_EQ(parser.termList().text(), "bau haus hof ");
    EXPECT_EQ(parser.termList().count(), 3);

    text = "haus";
    EXPECT_EQ(parser.parseQuery(text), 1);
    EXPECT_EQ(parser.tree(), nullptr);
    EXPECT_EQ(parser.termList().text(), "haus ");

    text = "bau or hof";
    ASSERT_EQ(parser.parseQuery(text), 2);
    text = "bau and haus or hof";
    EXPECT_EQ(parser.parseQuery(text), kMalformedQuery);
    EXPECT_EQ(parser.tree(), nullptr);

    text = "bau or hof";
    ASSERT_EQ(parser.parseQuery(text), 2);
    parser.freeQuery();
    EXPECT_EQ(parser.tree(), nullptr);
    EXPECT_EQ(parser.termList().text(), "bau hof ");
}

TEST(ClassifyToken, GivesTheTokenCharacterOfOnePiece) {
    struct Case {
        const char* piece;
        int termsSoFar;
        char expected;
    };
    const Case cases[] = {
        {"(", 0, '('},     {")", 3, ')'},    {"&", 0, '&'},     {"|", 0, '|'},     {"~", 0, '~'},
        {"x", 0, 0},       {"+", 0, 0},      {"*", 2, 0},       {"and", 0, '&'},   {"UND", 1, '&'},
        {"or", 0, '|'},    {"Oder", 0, '|'}, {"nOt", 0, '~'},   {"ab", 0, '1'},    {"haus", 2, '3'},
        {"+haus", 7, '8'}, {"haus", 8, '9'}, {"nicht", 0, '1'}, {"andor", 4, '5'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyToken(c.piece, c.termsSoFar), c.expected)
            << c.piece << " after " << c.termsSoFar;
    }
}

TEST(TermList, HoldsAtMost255Characters) {
    TermList terms;
    EXPECT_TRUE(terms.append(std::string(200, 'a')));
    EXPECT_TRUE(terms.append(std::string(53, 'b')));
    EXPECT_EQ(terms.text().size(), 255u);
    EXPECT_FALSE(terms.append("c"));
    EXPECT_EQ(terms.text().size(), 255u);
    EXPECT_EQ(terms.count(), 2);

    terms.clear();
    EXPECT_EQ(terms.text(), "");
    EXPECT_EQ(terms.count(), 0);
    EXPECT_FALSE(terms.append(std::string(255, 'a')));
    EXPECT_TRUE(terms.append(std::string(254, 'a')));
}

TEST(EvaluateQuery, TreesHoldForTheMasksTheirOperatorsAdmit) {
    struct Case {
        const char* query;
        std::function<bool(uint32_t)> holds;
    };
    const Case cases[] = {
        {"bau and haus", [](uint32_t m) { return (m & 3u) == 3u; }},
        {"bau or haus", [](uint32_t m) { return (m & 3u) != 0; }},
        {"bau not haus", [](uint32_t m) { return (m & 1u) && !(m & 2u); }},
        {"(bau and haus) or hof", [](uint32_t m) { return (m & 3u) == 3u || (m & 4u); }},
        {"bau and not(haus or hof)", [](uint32_t m) { return (m & 1u) && !(m & 6u); }},
        {"hof or bau and not (haus)",
         [](uint32_t m) { return (m & 1u) || ((m & 2u) && !(m & 4u)); }},
        {"((bau or haus) and (hof or dach)) not keller",
         [](uint32_t m) { return (m & 3u) && (m & 12u) && !(m & 16u); }},
        {"aaa and bbb and ccc and ddd and eee and fff and ggg and hhh",
         [](uint32_t m) { return (m & 0xFFu) == 0xFFu; }},
    };
    for (const Case& c : cases) {
        QueryParser parser;
        std::string text = c.query;
        ASSERT_GE(parser.parseQuery(text), 2) << c.query;
        // Bits above the eighth term never matter.
        for (uint32_t mask = 0; mask < 512; ++mask) {
            EXPECT_EQ(evaluateQuery(parser.tree(), mask), c.holds(mask))
                << c.query << " mask " << mask;
        }
    }
}

std::unique_ptr<QueryNode> node(char kind, std::unique_ptr<QueryNode> left = nullptr,
                                std::unique_ptr<QueryNode> right = nullptr) {
    auto made = std::make_unique<QueryNode>();
    made->kind = kind;
    made->left = std::move(left);
    made->right = std::move(right);
    return made;
}

TEST(EvaluateQuery, MissingOperandsCountAsFalse) {
    const uint32_t all = 0xFFu;
    EXPECT_FALSE(evaluateQuery(nullptr, all));
    EXPECT_TRUE(evaluateQuery(node('|', node('1')).get(), 1u));
    EXPECT_TRUE(evaluateQuery(node('|', nullptr, node('2')).get(), 2u));
    EXPECT_FALSE(evaluateQuery(node('&', node('1')).get(), all));
    EXPECT_TRUE(evaluateQuery(node('~', node('1')).get(), all));
    EXPECT_FALSE(evaluateQuery(node('~', nullptr, node('2')).get(), 1u));
    // Only '1'..'8' name a term.
    EXPECT_FALSE(evaluateQuery(node('0').get(), all));
    EXPECT_FALSE(evaluateQuery(node('9').get(), 0x1FFu));
    EXPECT_TRUE(evaluateQuery(node('8').get(), 0x80u));
}

TEST(QueryNode, DescribeShowsMissingOperands) {
    EXPECT_EQ(node('3')->describe(), "3");
    EXPECT_EQ(node('|', node('1'))->describe(), "(1 | _)");
    EXPECT_EQ(node('~', nullptr, node('2'))->describe(), "(_ ~ 2)");
    EXPECT_EQ(node('&')->describe(), "(_ & _)");
    EXPECT_EQ(node('&', node('|', node('1'), node('2')), node('3'))->describe(), "((1 | 2) & 3)");
}

} // namespace
} // namespace falbrix
