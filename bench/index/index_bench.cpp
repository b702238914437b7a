// falbrix-index against pdftotext on the same pages, both run as programs, round after round
// in turns: the demo collection and one generated document of 1 000, 2 000, 4 000 and 8 000
// pages. Each run's CPU time (user and system, all threads) and wall time; falbrix-index with one
// thread (like for like with pdftotext, which has one) and with four. Prints medians with the
// fastest and slowest run, indexing CPU as a multiple of pdftotext's, and the CPU a page takes
// at each length as a multiple of the 1 000-page document's.
#include "bench/support/child_process.h"
#include "demo/generator/pdf_maker.h"
#include "demo/generator/synthetic_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using falbrix::bench::ProcessRun;
using falbrix::bench::runProcess;

constexpr int kRounds = 5;
constexpr int kLengths[] = {1000, 2000, 4000, 8000};
constexpr double kCpuGoal = 1.3;     // indexing CPU over pdftotext's
constexpr double kPerPageGoal = 1.1; // a page of 8 000 over a page of 1 000

// A folder of the run's own, removed at the end.
struct BenchRoot {
    BenchRoot() {
        std::string pattern = (fs::temp_directory_path() / "falbrix-index-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = pattern;
    }
    ~BenchRoot() { fs::remove_all(path); }
    fs::path path;
};

// The PDF files of one source folder and their pages.
struct SourceSet {
    std::string name;
    fs::path folder;
    std::vector<std::string> pdfs;
    int pages;
};

struct Samples {
    std::vector<double> cpu;
    std::vector<double> wall;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The sides, in the order they take turns: pdftotext over every file, then falbrix-index.
const std::vector<std::string> kSides = {"pdftotext", "falbrix-index --jobs 1",
                                         "falbrix-index --jobs 4"};

ProcessRun runSide(size_t side, const SourceSet& set) {
    if (side == 0) {
        ProcessRun total;
        for (const std::string& pdf : set.pdfs) {
            const ProcessRun run = runProcess({PDFTOTEXT_PROGRAM, "-q", pdf, "-"}, false);
            total.cpuSeconds += run.cpuSeconds;
            total.wallSeconds += run.wallSeconds;
            total.exitStatus = std::max(total.exitStatus, run.exitStatus);
        }
        return total;
    }
    return runProcess({FALBRIX_INDEX_PROGRAM, set.folder.string(), "--jobs", side == 1 ? "1" : "4"},
                      false);
}

std::vector<Samples> measure(const SourceSet& set) {
    std::vector<Samples> samples(kSides.size());
    for (size_t side = 0; side < kSides.size(); ++side) {
        if (runSide(side, set).exitStatus != 0) { // also brings the files into the page cache
            std::cerr << kSides[side] << " failed on " << set.folder << "\n";
            std::exit(1);
        }
    }
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < kSides.size(); ++i) {
            const size_t side = round % 2 == 0 ? i : kSides.size() - 1 - i;
            const ProcessRun run = runSide(side, set);
            samples[side].cpu.push_back(run.cpuSeconds);
            samples[side].wall.push_back(run.wallSeconds);
        }
    }
    return samples;
}

std::string times(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

std::string spread(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.0f - %.0f", *low * 1e3, *high * 1e3);
    return text;
}

SourceSet listed(const std::string& name, const fs::path& folder) {
    SourceSet set{name, folder, {}, 0};
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf") {
            set.pdfs.push_back(entry.path().string());
        }
    }
    std::sort(set.pdfs.begin(), set.pdfs.end());
    return set;
}

} // namespace

int main() {
    const BenchRoot root;
    std::vector<SourceSet> sets;
    const fs::path demo = root.path / "demo";
    fs::create_directories(demo);
    for (const char* group : {"Deutsch", "English"}) {
        fs::copy(fs::path(FALBRIX_DEMO_COLLECTION) / group, demo / group,
                 fs::copy_options::recursive);
    }
    sets.push_back(listed("demo", demo));
    sets.back().pages = 24;
    for (const int pages : kLengths) {
        const fs::path folder = root.path / ("long-" + std::to_string(pages));
        fs::create_directories(folder);
        std::cout << "writing a document of " << pages << " pages" << std::endl;
        falbrix::demo::writePdf(
            falbrix::demo::layOutDocument(falbrix::demo::syntheticSource(pages, 42)),
            (folder / "long.pdf").string());
        sets.push_back(listed(std::to_string(pages) + " pages", folder));
        sets.back().pages = pages;
    }

    std::printf("\n%d rounds, the sides in turns; CPU: user and system time of all threads\n",
                kRounds);
    std::printf("%-11s %-24s %9s %15s %10s %15s %9s %9s\n", "pages", "program", "cpu ms",
                "fastest-slowest", "wall ms", "fastest-slowest", "cpu/page", "x pdftotext");
    std::map<std::string, double> perPage; // side -> CPU per page of the 1 000-page document
    bool cpuGoal = true;
    bool flatGoal = true;
    double worstCpu = 0;
    double worstFlat = 0;
    for (const SourceSet& set : sets) {
        const std::vector<Samples> samples = measure(set);
        const double pdftotextCpu = median(samples[0].cpu);
        for (size_t side = 0; side < kSides.size(); ++side) {
            const double cpu = median(samples[side].cpu);
            const double page = cpu / set.pages;
            std::printf("%-11s %-24s %9.0f %15s %10.0f %15s %8.3f %9s\n",
                        side == 0 ? set.name.c_str() : "", kSides[side].c_str(), cpu * 1e3,
                        spread(samples[side].cpu).c_str(), median(samples[side].wall) * 1e3,
                        spread(samples[side].wall).c_str(), page * 1e3,
                        side == 0 ? "" : times(cpu / pdftotextCpu).c_str());
            if (side > 0 && set.name != "demo") {
                worstCpu = std::max(worstCpu, cpu / pdftotextCpu);
                cpuGoal = cpuGoal && cpu / pdftotextCpu <= kCpuGoal;
            }
            if (set.pages == kLengths[0]) {
                perPage[kSides[side]] = page;
            } else if (set.pages == kLengths[std::size(kLengths) - 1] && side > 0) {
                const double flat = page / perPage[kSides[side]];
                worstFlat = std::max(worstFlat, flat);
                flatGoal = flatGoal && flat <= kPerPageGoal;
            }
        }
    }
    std::printf("\ngoal, indexing CPU (all threads) at most %.1fx pdftotext's for the long "
                "documents: %s (highest %.2fx)\n",
                kCpuGoal, cpuGoal ? "met" : "MISSED", worstCpu);
    std::printf("goal, a page of the 8 000-page document at most %.1fx the CPU of a page of the "
                "1 000-page one: %s (highest %.2fx)\n",
                kPerPageGoal, flatGoal ? "met" : "MISSED", worstFlat);
    return 0;
}
