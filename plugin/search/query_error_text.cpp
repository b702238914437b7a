#include "plugin/search/query_error_text.h"

#include "plugin/search/query_parser.h"

namespace falbrix {
namespace {

struct QueryErrorMeaning {
    int code;
    int textNumber;
    std::string_view english;
};

// The English column is what lang/en.ini says for each text.
constexpr QueryErrorMeaning kMeanings[] = {
    {kTooManyTerms, 86, "more than eight words"},
    {kNothingToEvaluate, 87, "nothing to search for"},
    {kBracketMismatch, 88, "the brackets do not pair up"},
    {kBracketsWithSigns, 89, "brackets cannot be used with \"+\" or \"-\" words"},
    {kTooManyOperators, 90, "more operators than words"},
    {kMalformedQuery, 91, "the operators and brackets do not form one query"},
    {kShortTerm, 92, "a word of the Boolean form has fewer than three characters"},
    {kQueryTooLong, 93, "the query is too long"},
};
constexpr QueryErrorMeaning kAnyOther = {0, 94, "the query is not valid"};

const QueryErrorMeaning& meaningOf(int code) {
    for (const QueryErrorMeaning& meaning : kMeanings) {
        if (meaning.code == code)
            return meaning;
    }
    return kAnyOther;
}

} // namespace

int queryErrorTextNumber(int code) {
    return meaningOf(code).textNumber;
}

std::string_view queryErrorEnglish(int code) {
    return meaningOf(code).english;
}

} // namespace falbrix
