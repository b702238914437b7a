// falbrix-search: searches a collection's data set from the shell with the navigator's engine.
#include "common/text/codepage.h"
#include "plugin/dataset/collection_data.h"
#include "plugin/search/group_filter.h"
#include "plugin/search/query_error_text.h"
#include "plugin/search/query_pipeline.h"
#include "plugin/search/search_summary.h"
#include "tools/search/search_language.h"
#include "tools/search/search_output.h"

#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

// The delimiter "usage" is needed because the text itself contains a closing bracket followed by a
// quote, which would end a plain raw string early.
const char* const kUsage =
    R"usage(Usage: falbrix-search [--expand] [--groups STRING] [--tsv] [--language de|en] [--]
                      COLLECTION-FOLDER QUERY...

Searches the collection in COLLECTION-FOLDER/data (one data set, or the shards of a
collection larger than one) and prints the result list: a row per
document with hits (its title), below it a row per page with a hit (1-based page number
and the title of the section covering it). Tabs, line breaks and other control characters
in a title or section text are printed as blanks, so that each row is one line.

Options (anywhere on the line; after "--" everything is the folder and the query):
  --expand          list the index words a word-form query matches first, with their
                    frequencies ("0042 haus")
  --groups STRING   search only the groups whose position in STRING holds "1"
                    ("101": the first and the third group); STRING holds only 0 and 1,
                    and a "1" for a group the collection does not have is refused
  --tsv             one line per row for scripts: kind (D document, H hit, W word), tab,
                    document number, tab, page, tab, text; the status line goes to stderr
  --language CODE   the language of the status line and of what a rejected query means,
                    de or en (default: de when the locale is German, else en)
  --help            show this text

Query language (letter case, accents and umlauts do not matter: "Häuser" = "haeuser"):
  haus              pages with the word
  haus*  *haus  *au*
                    words beginning, ending or containing the text
  h?us  h!us  h*s   patterns: "?" at most one character, "!" exactly one, "*" any run
  +bau -haus        the word form: "+" words must be on the page, "-" words must not
  bau haus dach     two or more plain words: pages where all of them occur within three
                    consecutive hit pages of one document
  bau and haus      Boolean form: and/und/&, or/oder/|, not/~ (and not), with brackets:
  (bau or hof) and not(haus)
                    at most eight words; operators have no precedence, brackets group;
                    a query whose operators do not form one expression is refused
                    (Error -6) rather than read with an operator left out
  (hafen)           brackets group only with operators: one word is looked up as written,
                    brackets and all; each ")" closes the operator written last before
                    it, so "(hafen) and garten" is refused (Error -6)

Short words: the word form looks a word up only when it has three characters or more,
its "+" or "-" counted, so "if" alone finds nothing while "+if" finds the pages with "if"
(and "-if" leaves them out). The Boolean form drops words of one character and refuses a
word of two (Error -7): write "+if" in the word form instead. The status line names the
words left out and what a bracketed single word was looked up as.

Exit status: 0 with rows, 1 with none, 2 for a rejected query or command line, or a
collection that does not open.
)usage";

// The command line as parseArguments leaves it. The texts are kept as given, and runSearch
// converts folder and query from UTF-8 to Windows-1252 for the engine. An empty groups means that
// no selection was made; an empty language is replaced from the locale before the search starts.
struct Options {
    bool expand = false;
    bool tsv = false;
    std::string language;
    std::string groups;
    std::string collection;
    std::string query;
};

// Also true for an empty string, so an empty --groups value passes and acts like leaving the
// option out.
bool isGroupSelection(const std::string& value) {
    return value.find_first_not_of("01") == std::string::npos;
}

// Returns false (after printing why) when the command line is not usable.
bool parseArguments(int argc, char** argv, Options& options, int& exitStatus) {
    // The first entry becomes the folder, the rest the query, wherever options stand between them.
    std::vector<std::string> positional;
    // Returns false so that a caller can print, set the status and leave in a single return
    // statement.
    const auto refuse = [&exitStatus](const std::string& why) {
        std::cerr << "falbrix-search: " << why << " (see --help)\n";
        exitStatus = 2;
        return false;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Two dashes make an option, so a query word such as -haus passes through with its single
        // dash. The exception is -h, which asks for help unless "--" came before it. After "--"
        // even a second "--" is an ordinary argument.
        if (optionsEnded || argument.rfind("--", 0) != 0) {
            if (!optionsEnded && argument == "-h") {
                std::cout << kUsage;
                exitStatus = 0;
                return false;
            }
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            std::cout << kUsage;
            exitStatus = 0;
            return false;
        } else if (argument == "--expand") {
            options.expand = true;
        } else if (argument == "--tsv") {
            options.tsv = true;
        } else if (argument == "--language") {
            if (i + 1 == argc) {
                return refuse("--language needs de or en");
            }
            // Takes the next argument whatever it looks like: "--language --tsv" is refused for
            // the value "--tsv" rather than read as two options. When the option is repeated, the
            // last value stays.
            options.language = argv[++i];
            if (options.language != "de" && options.language != "en") {
                return refuse("--language takes de or en, not \"" + options.language + "\"");
            }
        } else if (argument == "--groups") {
            if (i + 1 == argc) {
                return refuse("--groups needs a value");
            }
            options.groups = argv[++i];
            if (!isGroupSelection(options.groups)) {
                return refuse("--groups takes a string of 0 and 1, not \"" + options.groups + "\"");
            }
        } else {
            return refuse("unknown option " + argument);
        }
    }
    // A folder without a query is not enough. The usage goes to stderr here, as part of a failure,
    // while --help prints it to stdout.
    if (positional.size() < 2) {
        std::cerr << kUsage;
        exitStatus = 2;
        return false;
    }
    if (options.language.empty()) {
        options.language = falbrix::localeLanguage();
    }
    options.collection = positional[0];
    for (size_t i = 1; i < positional.size(); ++i) {
        // Joins the words with single blanks, so +bau -haus typed as two arguments gives the same
        // query as one quoted argument.
        options.query += (i > 1 ? " " : "") + positional[i];
    }
    return true;
}

// Returns the exit status. Opening, parsing and the check of the groups all come before the first
// row is written, so a refusal leaves stdout empty.
int runSearch(const Options& options) {
    // Mapping diagnostics go to stderr here so that stdout holds only the result list.
    falbrix::CollectionData data(std::cerr);
    data.setDataFolder(falbrix::utf8ToCp1252(options.collection) + "/data");
    // Only 1 counts as opened; any other answer is reported with the text of openFailure().
    if (data.open() != 1) {
        std::cerr << "falbrix-search: cannot open the collection in " << options.collection << ": "
                  << data.openFailure() << "\n";
        return 2;
    }

    // Loaded before parsing, since a rejected query already needs its error text in this language.
    const falbrix::LanguageTable language = falbrix::shippedLanguage(options.language);
    falbrix::QueryPipeline query;
    const int parsed = query.parse(falbrix::utf8ToCp1252(options.query));
    // Negative answers are the error numbers, printed as they are and turned into a text number
    // for the explanation. Zero and above goes on to searchHints.
    if (parsed < 0) {
        std::cerr << "Error " << parsed << ": "
                  << falbrix::cp1252ToUtf8(language.text(falbrix::queryErrorTextNumber(parsed)))
                  << "\n";
        return 2;
    }
    const falbrix::SearchHints hints = falbrix::searchHints(query.queryText(), parsed);

    const falbrix::CollectionShards& shards = data.shards();
    // A group chosen that the collection does not have would quietly leave the filter off.
    const size_t groups = falbrix::GroupFilter::groupCount(shards);
    // The last "1" is enough to check, as those before it have lower positions. With two groups,
    // "101" has it at index 2, which is refused and reported as group 3. Zeros beyond the last
    // group do no harm: "100" passes with one group.
    const size_t lastChosen = options.groups.rfind('1');
    // npos, for a string without any "1", is the largest size_t and would fail the comparison, so
    // it has to be ruled out first.
    if (lastChosen != std::string::npos && lastChosen >= groups) {
        std::cerr << "falbrix-search: --groups " << options.groups << " chooses group "
                  << lastChosen + 1 << ", but the collection has " << groups
                  << (groups == 1 ? " group" : " groups") << " (see --help)\n";
        return 2;
    }
    falbrix::GroupFilter filter;
    filter.rebuild(options.groups, shards);

    // Reads row texts through shards, which belong to data; data is declared earlier and so
    // outlives the output.
    falbrix::SearchOutput output(options.tsv ? falbrix::SearchOutput::Format::Tsv
                                             : falbrix::SearchOutput::Format::Text,
                                 shards, std::cout);
    const falbrix::SearchResult result = query.run(shards, filter, options.expand);
    // The rows come before the status line. For --tsv that line goes to stderr, which leaves
    // stdout to the rows.
    output.writeRows(result.rows);
    (options.tsv ? std::cerr : std::cout)
        << falbrix::cp1252ToUtf8(falbrix::statusLine(falbrix::statusLineTexts(language),
                                                     result.counts.documentRows,
                                                     result.counts.hitRows, hints))
        << '\n';
    // Judged by the rows, not by the counts in the status line, so word rows listed by --expand
    // count as well.
    return result.rows.empty() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    int exitStatus = 0;
    // False does not always mean failure: after --help exitStatus is 0, after a refusal 2.
    if (!parseArguments(argc, argv, options, exitStatus)) {
        return exitStatus;
    }
    // A search that cannot have the memory it asks for ends with a message, not an abort.
    try {
        return runSearch(options);
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, from which bad_alloc
        // derives; the other way round it would not be reached.
        std::cerr << "falbrix-search: out of memory\n";
    } catch (const std::exception& failure) {
        std::cerr << "falbrix-search: " << failure.what() << "\n";
    }
    // Reached only from the two handlers, and the same status as for a refused command line.
    return 2;
}
