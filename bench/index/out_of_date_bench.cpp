// out_of_date_bench: what the settings page does before it opens a collection that keeps the
// record of its sources: the folder scanned, every PDF and keyword file's size and time read and
// compared with the record. Folders of 100, 1 000 and 10 000 PDF files in groups of 100, warm
// (the files were just written, so their entries are in the system's caches).
#include "indexer/source_manifest.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace falbrix {
namespace {

constexpr int kFilesAGroup = 100;

// A collection folder of that many PDF files (a keyword file beside every tenth) with the
// record of them, made once for each size.
const testing::TempFolder& collectionOf(int files) {
    static std::map<int, std::unique_ptr<testing::TempFolder>> folders;
    std::unique_ptr<testing::TempFolder>& folder = folders[files];
    if (!folder) {
        folder = std::make_unique<testing::TempFolder>();
        for (int file = 0; file < files; ++file) {
            const std::string name =
                "group " + std::to_string(file / kFilesAGroup) + "/manual " + std::to_string(file);
            folder->write(name + ".pdf", "%PDF-1.4\n");
            if (file % 10 == 0)
                folder->write(name + ".keywords", "Keyword = 1\n");
        }
        SourceManifest manifest;
        manifest.title = "Bench";
        manifest.files = stampSources(folder->path(), scanSourceFolder(folder->path()));
        folder->write("data/sources.manifest", manifestText(manifest));
    }
    return *folder;
}

void unchangedFolder(benchmark::State& state) {
    const testing::TempFolder& folder = collectionOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(outOfDate(folder.path()));
    }
    state.counters["files"] = static_cast<double>(state.range(0));
}

BENCHMARK(unchangedFolder)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(7)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace falbrix

BENCHMARK_MAIN();
