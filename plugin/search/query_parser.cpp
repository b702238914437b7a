#include "plugin/search/query_parser.h"

#include "common/text/characters.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace falbrix {
namespace {

constexpr int kNoTree = 1;
// decide() found nothing against building the tree.
constexpr int kBuildTree = 0;
constexpr int kMaxTerms = 8;
constexpr size_t kMaxTokens = 255;
// A longer piece would not fit the term list with its blank.
constexpr size_t kMaxPieceLength = 254;
// The search skips shorter terms, so a tree leaf for one would name a term never looked up.
constexpr size_t kMinBooleanTermLength = 3;
constexpr size_t kStackCapacity = 50;

bool isOperator(char c) {
    return c == '&' || c == '|' || c == '~';
}

bool isSetApart(char c) {
    return isOperator(c) || c == '(' || c == ')';
}

bool isTermToken(char token) {
    return token >= '1' && token <= '9';
}

// "a and not(b)" would leave the "&" without a second operand once the bracket closes the
// "~"; blanking the "and" of the first such phrase makes it read "a     not(b)". Only an "and"
// that starts a word counts, so "band not(b)" keeps its "band".
void blankAndBeforeNotBracket(std::string& text) {
    static constexpr std::string_view kPhrase = "and not(";
    for (auto from = text.begin();;) {
        const auto found = std::search(from, text.end(), kPhrase.begin(), kPhrase.end(),
                                       [](char x, char y) { return lowerAscii(x) == y; });
        if (found == text.end()) {
            return;
        }
        if (found == text.begin() || found[-1] == ' ' || isSetApart(found[-1])) {
            std::fill(found, found + 3, ' ');
            return;
        }
        from = found + 1;
    }
}

// The same repair on tokens, for the spellings the text rewrite does not see ("und not(",
// "and not (", a second "and not(", "or (bau and not haus)"): "&~" reads as "~", which means
// AND NOT by itself.
std::string mergeAndBeforeNot(std::string_view tokens) {
    std::string merged;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens.substr(i, 2) == "&~") {
            continue;
        }
        merged += tokens[i];
    }
    return merged;
}

int occurrences(std::string_view tokens, std::string_view what) {
    int count = 0;
    for (size_t at = tokens.find(what); at != std::string_view::npos;
         at = tokens.find(what, at + 1)) {
        ++count;
    }
    return count;
}

int operatorsInTree(const QueryNode* node, char op) {
    if (node == nullptr) {
        return 0;
    }
    return (node->kind == op) + operatorsInTree(node->left.get(), op) +
           operatorsInTree(node->right.get(), op);
}

// The conversion leaves an operator out of the tree when brackets close the ones written
// after it. A spare copy changes nothing: a repeated AND or OR ("haus and and hof"), or the
// AND of "and not". Any other operator left out would silently answer another query: the OR
// of "hof or bau and not (haus)" would give "hof and (bau not haus)".
bool leavesOutAnOperator(std::string_view tokens, const QueryNode* tree) {
    const int spareAnds = occurrences(tokens, "&&") + occurrences(tokens, "&~");
    const int spareOrs = occurrences(tokens, "||");
    return occurrences(tokens, "&") - operatorsInTree(tree, '&') > spareAnds ||
           occurrences(tokens, "|") - operatorsInTree(tree, '|') > spareOrs ||
           occurrences(tokens, "~") != operatorsInTree(tree, '~');
}

// Operators and brackets become pieces of their own even when written against a word.
std::string setOperatorsApart(std::string_view text) {
    std::string spaced;
    spaced.reserve(3 * text.size());
    for (const char c : text) {
        if (isSetApart(c)) {
            spaced += ' ';
            spaced += c;
            spaced += ' ';
        } else {
            spaced += c;
        }
    }
    return spaced;
}

std::vector<std::string_view> splitAtBlanks(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

struct TokenCounts {
    int terms = 0;
    int signedTerms = 0;
    int ands = 0;
    int ors = 0;
    int nots = 0;
    int opens = 0;
    int closes = 0;
    bool shortTerm = false;

    bool anyOperatorOrBracket() const { return ands + ors + nots + opens + closes > 0; }
};

void countToken(char token, TokenCounts& counts) {
    switch (token) {
    case '&':
        ++counts.ands;
        break;
    case '|':
        ++counts.ors;
        break;
    case '~':
        ++counts.nots;
        break;
    case '(':
        ++counts.opens;
        break;
    case ')':
        ++counts.closes;
        break;
    default:
        break;
    }
}

// Turns the pieces into the token string, filling the term list on the way. Returns 0, or the
// error that stopped the scan.
int scanPieces(const std::vector<std::string_view>& pieces, TermList& terms, std::string& tokens,
               TokenCounts& counts) {
    for (const std::string_view piece : pieces) {
        if (piece.size() > kMaxPieceLength) {
            return kQueryTooLong;
        }
        const char token = classifyToken(piece, counts.terms);
        if (token == 0) {
            continue;
        }
        if (isTermToken(token)) {
            const bool appended = terms.append(piece);
            ++counts.terms;
            if (counts.terms > kMaxTerms) {
                return kTooManyTerms;
            }
            if (!appended) {
                return kQueryTooLong;
            }
            if (piece.front() == '+' || piece.front() == '-') {
                ++counts.signedTerms;
            }
            if (piece.size() < kMinBooleanTermLength) {
                counts.shortTerm = true;
            }
        }
        if (tokens.size() == kMaxTokens) {
            return kQueryTooLong;
        }
        tokens += token;
        countToken(token, counts);
    }
    return 0;
}

// A stack that refuses to grow past the conversion's fixed capacity.
template <typename T> class BoundedStack {
public:
    bool push(T value) {
        if (m_items.size() == kStackCapacity) {
            return false;
        }
        m_items.push_back(std::move(value));
        return true;
    }
    // Callers check size() first.
    T pop() {
        T top = std::move(m_items.back());
        m_items.pop_back();
        return top;
    }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const std::vector<T>& items() const { return m_items; }

private:
    std::vector<T> m_items;
};

using NodeStack = BoundedStack<std::unique_ptr<QueryNode>>;

struct Postfix {
    std::string output;
    // Operators never written to the output, bottom first.
    BoundedStack<char> pending;
    // The operator moved to the output at the end, or 0.
    char lastPopped = 0;
};

// Brackets give the only structure: each ")" closes the operator written last, and one more
// operator is taken from the stack at the end.
int toPostfix(std::string_view tokens, Postfix& postfix) {
    for (const char token : tokens) {
        if (isTermToken(token)) {
            if (postfix.output.size() == kStackCapacity) {
                return kQueryTooLong;
            }
            postfix.output += token;
        } else if (isOperator(token)) {
            if (!postfix.pending.push(token)) {
                return kQueryTooLong;
            }
        } else if (token == ')') {
            if (postfix.pending.empty()) {
                return kMalformedQuery;
            }
            if (postfix.output.size() == kStackCapacity) {
                return kQueryTooLong;
            }
            postfix.output += postfix.pending.pop();
        }
    }
    if (!postfix.pending.empty()) {
        if (postfix.output.size() == kStackCapacity) {
            return kQueryTooLong;
        }
        postfix.lastPopped = postfix.pending.pop();
        postfix.output += postfix.lastPopped;
    }
    return 0;
}

std::unique_ptr<QueryNode> makeLeaf(char digit) {
    auto leaf = std::make_unique<QueryNode>();
    leaf->kind = digit;
    return leaf;
}

// Replaces the two nodes on top by one operator node over them.
void combineTopTwo(char op, NodeStack& nodes) {
    auto node = std::make_unique<QueryNode>();
    node->kind = op;
    node->right = nodes.pop();
    node->left = nodes.pop();
    nodes.push(std::move(node));
}

int buildNodes(std::string_view postfix, NodeStack& nodes) {
    for (const char token : postfix) {
        if (isTermToken(token)) {
            if (!nodes.push(makeLeaf(token))) {
                return kQueryTooLong;
            }
        } else {
            if (nodes.size() < 2) {
                return kMalformedQuery;
            }
            combineTopTwo(token, nodes);
        }
    }
    return 0;
}

// "a and b and c" leaves nodes and operators over: when they are all one associative
// operator, any grouping means the same, so they join from the top of the stack.
int joinLeftovers(Postfix& postfix, NodeStack& nodes) {
    if (nodes.size() < 2) {
        return 0;
    }
    const char op = postfix.lastPopped;
    const bool oneAssociative =
        (op == '&' || op == '|') &&
        std::all_of(postfix.pending.items().begin(), postfix.pending.items().end(),
                    [op](char pending) { return pending == op; });
    if (!oneAssociative) {
        return kMalformedQuery;
    }
    while (nodes.size() > 1 && !postfix.pending.empty()) {
        combineTopTwo(postfix.pending.pop(), nodes);
    }
    return nodes.size() > 1 ? kMalformedQuery : 0;
}

// Returns 0 with the tree (none when the tokens hold no term), or the error.
int buildTree(std::string_view tokens, std::unique_ptr<QueryNode>& tree) {
    Postfix postfix;
    NodeStack nodes;
    int result = toPostfix(tokens, postfix);
    if (result == 0) {
        result = buildNodes(postfix.output, nodes);
    }
    if (result == 0) {
        result = joinLeftovers(postfix, nodes);
    }
    if (result == 0 && !nodes.empty()) {
        tree = nodes.pop();
        if (leavesOutAnOperator(tokens, tree.get())) {
            tree.reset();
            result = kMalformedQuery;
        }
    }
    return result;
}

int decide(const TokenCounts& counts) {
    if (counts.terms == 1 || (counts.terms == 0 && counts.ands == 1)) {
        return kNoTree;
    }
    if (counts.opens != counts.closes) {
        return kBracketMismatch;
    }
    if (counts.opens > 0 && counts.signedTerms > 0) {
        return kBracketsWithSigns;
    }
    if (counts.signedTerms > 0) {
        return kNoTree;
    }
    if (counts.ands > counts.terms || counts.ors > counts.terms || counts.nots > counts.terms) {
        return kTooManyOperators;
    }
    // Plain words: the search looks for them together, as in the word form.
    if (counts.terms >= 2 && !counts.anyOperatorOrBracket()) {
        return kNoTree;
    }
    if (counts.shortTerm) {
        return kShortTerm;
    }
    return kBuildTree;
}

} // namespace

void TermList::clear() {
    m_text.clear();
    m_count = 0;
}

bool TermList::append(std::string_view term) {
    if (m_text.size() + term.size() + 1 > kMaxLength) {
        return false;
    }
    m_text += term;
    m_text += ' ';
    ++m_count;
    return true;
}

char classifyToken(std::string_view token, int termsSoFar) {
    if (token.size() == 1) {
        return isSetApart(token.front()) ? token.front() : 0;
    }
    if (equalsIgnoringAsciiCase(token, "and") || equalsIgnoringAsciiCase(token, "und")) {
        return '&';
    }
    if (equalsIgnoringAsciiCase(token, "or") || equalsIgnoringAsciiCase(token, "oder")) {
        return '|';
    }
    if (equalsIgnoringAsciiCase(token, "not")) {
        return '~';
    }
    // A ninth or later term gives '9', which the parser rejects.
    return static_cast<char>('1' + std::clamp(termsSoFar, 0, kMaxTerms));
}

int QueryParser::parseQuery(std::string& text) {
    freeQuery();
    m_terms.clear();
    blankAndBeforeNotBracket(text);

    const std::string spaced = setOperatorsApart(text);
    std::string tokens;
    TokenCounts counts;
    if (const int stopped = scanPieces(splitAtBlanks(spaced), m_terms, tokens, counts)) {
        return stopped;
    }
    if (const int decided = decide(counts); decided != kBuildTree) {
        return decided;
    }
    std::unique_ptr<QueryNode> tree;
    int failed = buildTree(tokens, tree);
    if (failed == kMalformedQuery) {
        // Well-formed queries keep their tree; only one that does not form whole is retried.
        failed = buildTree(mergeAndBeforeNot(tokens), tree);
    }
    if (failed) {
        return failed;
    }
    if (!tree) {
        return kNothingToEvaluate;
    }
    m_tree = std::move(tree);
    return counts.terms;
}

void QueryParser::freeQuery() {
    m_tree.reset();
}

} // namespace falbrix
