// A search over a collection of 1 000 real manuals, which takes several data sets (shards),
// against the same search over its first shard alone, opened as a collection of its own: rows
// per millisecond of each, the two sides in turns round after round, warm. The manuals are the
// PDF files of Debian's documentation packages, copied until there are 1 000, in folders of one
// copy each, and indexed by falbrix-index into build-bench/bench-data/shard-manuals (once; the
// stamp beside them says what they were made of).
#include "bench/search/query_runner.h"
#include "plugin/dataset/collection_data.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace falbrix;
namespace fs = std::filesystem;

constexpr size_t kManuals = 1000;
constexpr int kRounds = 15;

// The manuals of the documentation packages (install them with the packages named).
const char* const kManualFiles[] = {
    "/usr/share/R/doc/manual/R-FAQ.pdf",
    "/usr/share/R/doc/manual/R-admin.pdf",
    "/usr/share/R/doc/manual/R-data.pdf",
    "/usr/share/R/doc/manual/R-exts.pdf",
    "/usr/share/R/doc/manual/R-intro.pdf",
    "/usr/share/R/doc/manual/R-ints.pdf",
    "/usr/share/R/doc/manual/R-lang.pdf",
    "/usr/share/R/doc/manual/refman.pdf",
    "/usr/share/doc/octave/octave.pdf",
    "/usr/share/doc/octave/liboctave.pdf",
    "/usr/share/doc/gnuplot/gnuplot.pdf",
    "/usr/share/doc/glpk-doc/glpk.pdf",
    "/usr/share/doc/glpk-doc/gmpl.pdf",
    "/usr/share/doc/glpk-doc/graphs.pdf",
    "/usr/share/doc/asymptote/asymptote.pdf",
    "/usr/share/doc/python-reportlab-doc/reportlab-userguide.pdf",
    "/usr/share/doc/freefem-doc/freefem.pdf",
    "/usr/share/doc/camlidl/camlidl-1.04.doc.pdf",
    "/usr/share/pari/doc/users.pdf",
    "/usr/share/pari/doc/tutorial.pdf",
    "/usr/share/doc/libtasn1-doc/libtasn1.pdf",
    "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
};
const char* const kPackages = "r-doc-pdf octave-doc gnuplot-doc glpk-doc asymptote-doc "
                              "python-reportlab-doc freefem-doc camlidl-doc pari-doc libtasn1-doc "
                              "shared-mime-info";

struct Query {
    const char* kind;
    const char* text;
};

const Query kQueries[] = {
    {"frequent word", "function"}, {"word", "matrix"},
    {"rare word", "mahalanobis"},  {"prefix", "integ*"},
    {"suffix", "*ization"},        {"substring", "*plot*"},
    {"pattern", "ma?rix"},         {"word form", "+data -frame"},
    {"proximity", "linear model"}, {"Boolean", "(matrix or vector) and not plot"},
};

// What the collection folder was made of: the manuals' sizes and times and how many.
std::string stampOf() {
    std::ostringstream stamp;
    stamp << kManuals << " manuals of";
    for (const char* file : kManualFiles) {
        stamp << ' ' << file << ' ' << fs::file_size(file) << ' '
              << fs::last_write_time(file).time_since_epoch().count();
    }
    return stamp.str();
}

// The collection folder, made and indexed unless the stamp says it is there already.
std::string prepareCollection(const std::string& folder) {
    for (const char* file : kManualFiles) {
        if (!fs::is_regular_file(file)) {
            throw std::runtime_error(std::string(file) + " is missing; apt-get install " +
                                     kPackages);
        }
    }
    const std::string stamp = stampOf();
    const fs::path stampFile = fs::path(folder) / "stamp";
    std::ifstream previous(stampFile);
    std::string made;
    std::getline(previous, made);
    if (made == stamp && fs::exists(fs::path(folder) / "data" / "shards")) {
        return folder;
    }
    fs::remove_all(folder);
    const size_t perCopy = std::size(kManualFiles);
    for (size_t manual = 0; manual < kManuals; ++manual) {
        char copy[16];
        std::snprintf(copy, sizeof copy, "copy-%02zu", manual / perCopy + 1);
        const fs::path from = kManualFiles[manual % perCopy];
        const fs::path to = fs::path(folder) / copy / from.filename();
        fs::create_directories(to.parent_path());
        std::error_code linked;
        fs::create_hard_link(from, to, linked);
        if (linked) {
            fs::copy_file(from, to);
        }
    }
    std::cerr << "indexing " << kManuals << " manuals into " << folder << "/data ...\n";
    const std::string command = std::string(FALBRIX_INDEX_PROGRAM) + " '" + folder + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("falbrix-index failed");
    }
    std::ofstream(stampFile) << stamp << '\n';
    return folder;
}

struct Side {
    std::vector<double> milliseconds;
    size_t rows = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times one search to its last row, and with texts the text of every row read too, as
// falbrix-search prints them.
double timedSearch(bench::QueryRunner& runner, const char* query, bool texts, size_t& rows) {
    std::vector<ResultRow> found;
    std::vector<std::string> read;
    const auto start = std::chrono::steady_clock::now();
    if (texts) {
        runner.runWithTexts(query, found, read);
    } else {
        runner.run(query, found);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    rows = found.size();
    return took.count();
}

// One table: each query's rows per millisecond over all shards and over the first alone.
void compare(bench::QueryRunner& all, bench::QueryRunner& one, bool texts) {
    std::printf("\n%s\n\n", texts ? "The search with the text of every row:"
                                  : "The search to its last row, no texts:");
    std::printf("| query | rows, all | ms, all | rows/ms | rows, first | ms, first | rows/ms "
                "| first / all |\n|---|---|---|---|---|---|---|---|\n");
    for (const Query& query : kQueries) {
        Side sides[2];
        for (int round = 0; round < kRounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                const int side = (round + turn) % 2;
                sides[side].milliseconds.push_back(
                    timedSearch(side == 0 ? all : one, query.text, texts, sides[side].rows));
            }
        }
        double perMs[2];
        for (int side = 0; side < 2; ++side) {
            perMs[side] = static_cast<double>(sides[side].rows) / median(sides[side].milliseconds);
        }
        const auto range = [](const Side& s) {
            char text[64];
            std::snprintf(text, sizeof text, "%.3f (%.3f-%.3f)", median(s.milliseconds),
                          *std::min_element(s.milliseconds.begin(), s.milliseconds.end()),
                          *std::max_element(s.milliseconds.begin(), s.milliseconds.end()));
            return std::string(text);
        };
        std::printf("| %s `%s` | %zu | %s | %.0f | %zu | %s | %.0f | %.2f |\n", query.kind,
                    query.text, sides[0].rows, range(sides[0]).c_str(), perMs[0], sides[1].rows,
                    range(sides[1]).c_str(), perMs[1], perMs[1] / perMs[0]);
    }
}

} // namespace

int main() {
    try {
        const std::string folder = prepareCollection(FALBRIX_BENCH_DATA "/shard-manuals");
        CollectionData whole(std::cerr);
        whole.setDataFolder(folder + "/data");
        DataSet first(std::cerr); // the data folder's own data set: the first shard
        first.setDataFolder(folder + "/data");
        if (whole.open() != 1 || first.open() != 1) {
            throw std::runtime_error("cannot open " + folder + "/data: " + whole.openFailure());
        }
        bench::QueryRunner all(whole.shards());
        bench::QueryRunner one(first);
        size_t documents = 0;
        for (const Shard& shard : whole.shards()) {
            shard.structure.walkChain(shard.structure.collectionStart(),
                                      [&](uint32_t, const StructureRecord& r) {
                                          documents += r.target != 0;
                                          return true;
                                      });
        }
        std::printf("%zu shards; the first alone, as a collection, against all of them. Warm; "
                    "%d rounds, the sides in turns; medians, fastest to slowest in brackets.\n",
                    whole.shardCount(), kRounds);
        compare(all, one, false);
        compare(all, one, true);
        std::printf("\n%zu documents in the collection.\n", documents);
    } catch (const std::exception& failure) {
        std::cerr << "shard_bench: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
