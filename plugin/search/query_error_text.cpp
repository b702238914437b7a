/*
 * Searches a small table of pairs to turn a query error code into the number of its language text.
 */
#include "plugin/search/query_error_text.h"

#include "plugin/search/query_parser.h"

namespace falbrix {
namespace {

struct QueryErrorMeaning {
    int code;
    int textNumber;
};

constexpr QueryErrorMeaning kMeanings[] = {
    {kTooManyTerms, 86},      {kNothingToEvaluate, 87}, {kBracketMismatch, 88},
    {kBracketsWithSigns, 89}, {kTooManyOperators, 90},  {kMalformedQuery, 91},
    {kShortTerm, 92},         {kQueryTooLong, 93},
};
constexpr int kAnyOther = 94;

} // namespace

int queryErrorTextNumber(int code) {
    for (const QueryErrorMeaning& meaning : kMeanings) {
        if (meaning.code == code)
            return meaning.textNumber;
    }
    // A code without a row still gets a text, the general one.
    return kAnyOther;
}

} // namespace falbrix
