// falbrix-index: builds a collection's data set from a folder of PDF files, or checks one.
#include "common/text/codepage.h"
#include "plugin/dataset/file_system.h"
#include "plugin/dataset/regular_file.h"
#include "tools/index/collection_indexer.h"
#include "tools/index/command_line.h"
#include "tools/index/data_set_check.h"
#include "tools/index/ini_writer.h"
#include "tools/index/pdf_reader.h"
#include "tools/index/source_folder.h"
#include "tools/index/terminal_progress.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "Falbrix2.ini";
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// The collection's section in the settings folder's collection list, checked before anything
// is read and written along with the data set. Throws std::invalid_argument for a name the list
// cannot hold, std::runtime_error for a folder or file that cannot be used.
std::unique_ptr<falbrix::IniFileUpdate> settingsEntry(const falbrix::CommandLine& line,
                                                      const std::string& name,
                                                      const fs::path& collection) {
    // The navigator keeps paths in Windows-1252 and turns them into UTF-8 names to open them.
    const std::string path = fs::absolute(collection).lexically_normal().string();
    if (!falbrix::fitsWindows1252(path)) {
        throw std::runtime_error("the path " + path +
                                 " holds characters that Windows-1252 lacks: the navigator "
                                 "could not open the collection; move or rename it");
    }
    const fs::path folder = *line.settingsFolder;
    if (fs::exists(folder) && !fs::is_directory(folder)) {
        throw std::runtime_error("--settings " + folder.string() + " is not a folder");
    }
    return std::make_unique<falbrix::IniFileUpdate>((folder / kSettingsFile).string(),
                                                    falbrix::utf8ToCp1252(name), "Path",
                                                    falbrix::utf8ToCp1252(path));
}

// Names the navigator shows come from the settings and the data set in Windows-1252.
void checkShownName(const char* option, const std::optional<std::string>& value) {
    if (value && !falbrix::fitsWindows1252(*value)) {
        throw std::invalid_argument(std::string(option) + " \"" + *value +
                                    "\" holds characters that Windows-1252 lacks");
    }
}

// "1 document", "2 documents".
std::string counted(size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// False, after saying why, when folder does not exist or is no folder.
bool isFolder(const std::string& folder) {
    std::error_code unknown;
    if (!fs::exists(folder, unknown)) {
        std::cerr << "falbrix-index: " << folder << " does not exist\n";
        return false;
    }
    if (!fs::is_directory(folder, unknown)) {
        std::cerr << "falbrix-index: " << folder << " is not a folder\n";
        return false;
    }
    return true;
}

int runIndex(const falbrix::CommandLine& line) {
    const fs::path source = line.folder;
    if (!isFolder(line.folder)) {
        return kFailed;
    }
    const std::string name = line.name.value_or(falbrix::folderName(source));
    const std::unique_ptr<falbrix::IniFileUpdate> entry =
        line.settingsFolder ? settingsEntry(line, name, source) : nullptr;
    falbrix::IndexRequest request;
    request.alongside = entry.get();
    request.sourceFolder = source;
    request.title = line.title.value_or(name);
    request.outlineKeywords = line.outlineKeywords;
    request.keepGoing = line.keepGoing;
    request.threads = line.jobs.value_or(0);

    const auto start = std::chrono::steady_clock::now();
    falbrix::IndexReport report;
    {
        falbrix::TerminalProgress progress(stderr);
        report = falbrix::indexCollection(request, progress);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (entry && !entry->whyNotLocked().empty()) {
        report.warnings.push_back(entry->whyNotLocked());
    }
    for (const std::string& warning : report.warnings) {
        std::cerr << "warning: " << warning << '\n';
    }
    for (const std::string& problem : report.problems) {
        std::cerr << "left out: " << problem << '\n';
    }
    if (!report.written) {
        std::cerr << "falbrix-index: nothing written, the previous data set stays; fix the "
                     "files above or pass --keep-going to index the rest\n";
        return kFailed;
    }
    const falbrix::WriteSummary& summary = report.summary;
    std::printf("%s, %s, %s, %s in %.1f s -> %s\n", counted(summary.documents, "document").c_str(),
                counted(summary.pages, "page").c_str(), counted(summary.words, "word").c_str(),
                counted(summary.positionCodes, "position code").c_str(), seconds.count(),
                (source / "data").string().c_str());
    if (entry) {
        std::cout << "collection \"" << name << "\" listed in "
                  << (fs::path(*line.settingsFolder) / kSettingsFile).string() << '\n';
    }
    return 0; // problems stop the writing unless the run keeps going
}

// The page count of the PDF file at path; the file is opened only when it lies inside the
// collection, links followed, and is a regular file, and poppler reads that very file through
// its descriptor, whatever the name meanwhile names.
std::optional<int> pageCountOf(const fs::path& path, const fs::path& collection,
                               std::string& whyNot) {
    // Nothing a link leads to outside the collection is opened, not even to see what it is.
    const std::string outside = "leads out of the collection folder through a link";
    if (!falbrix::reachesInsideFolder(path.string(), collection.string())) {
        whyNot = outside;
        return std::nullopt;
    }
    const falbrix::RegularFile file =
        falbrix::RegularFile::open(path.string(), std::numeric_limits<uint64_t>::max());
    if (!file.isOpen()) {
        whyNot = file.failure();
        return std::nullopt;
    }
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(file.descriptor());
    // The file opened, should a link have changed meanwhile: the one that is read.
    if (!falbrix::reachesInsideFolder(descriptorPath, collection.string())) {
        whyNot = outside;
        return std::nullopt;
    }
    const std::unique_ptr<falbrix::PdfReader> reader =
        falbrix::PdfReader::open(descriptorPath, whyNot);
    if (!reader) {
        whyNot = "is " + whyNot;
        return std::nullopt;
    }
    return reader->pageCount();
}

int runCheck(const falbrix::CommandLine& line) {
    if (!isFolder(line.folder)) {
        return kFailed;
    }
    const fs::path collection = line.folder;
    const fs::path data = collection / "data";
    // Opened as the navigator opens it: all files, of every shard, from one data folder,
    // however often falbrix-index puts a new one in place meanwhile.
    falbrix::CollectionData collectionData;
    collectionData.setDataFolder(falbrix::utf8ToCp1252(data.string()));
    if (collectionData.open() != 1) {
        std::cout << data.string() << ": " << collectionData.openFailure() << '\n';
        return kFailed;
    }
    std::map<std::string, std::pair<std::optional<int>, std::string>> pageCounts;
    const falbrix::PageCounter pageCount = [&](const std::string& fileName, std::string& whyNot) {
        auto known = pageCounts.find(fileName);
        if (known == pageCounts.end()) {
            std::string reason;
            const std::optional<int> pages =
                pageCountOf(collection / falbrix::cp1252ToUtf8(fileName), collection, reason);
            known = pageCounts.emplace(fileName, std::make_pair(pages, reason)).first;
        }
        whyNot = known->second.second;
        return known->second.first;
    };
    const falbrix::FaultReport report =
        falbrix::checkCollection(falbrix::CollectionBytes::of(collectionData), pageCount);
    for (const std::string& reportLine : report.lines()) {
        std::cout << reportLine << '\n';
    }
    if (!report.empty()) {
        std::cout << report.total() << (report.total() == 1 ? " fault" : " faults") << " in "
                  << data.string() << '\n';
        return kFailed;
    }
    size_t records = 0;
    for (const falbrix::Shard& shard : collectionData.shards()) {
        records += shard.structure.recordCount();
    }
    std::cout << data.string() << ": sound (";
    if (collectionData.shardCount() > 1) {
        std::cout << collectionData.shardCount() << " data sets, ";
    }
    std::cout << records << " records, " << pageCounts.size() << " documents)\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    falbrix::CommandLine line;
    try {
        line = falbrix::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& fault) {
        std::cerr << "falbrix-index: " << fault.what() << "\n\n" << falbrix::kUsage;
        return kUsageError;
    }
    try {
        checkShownName("--name", line.name);
        checkShownName("--title", line.title);
        switch (line.mode) {
        case falbrix::CommandLine::Mode::Help:
            std::cout << falbrix::kUsage;
            return 0;
        case falbrix::CommandLine::Mode::Check:
            return runCheck(line);
        case falbrix::CommandLine::Mode::Index:
            return runIndex(line);
        }
    } catch (const std::bad_alloc&) {
        // Nothing is swapped in before the new data set is complete: the previous one stays.
        std::cerr << "falbrix-index: out of memory\n";
    } catch (const std::invalid_argument& fault) {
        std::cerr << "falbrix-index: " << fault.what() << "; nothing written\n";
        return kUsageError;
    } catch (const std::exception& fault) {
        std::cerr << "falbrix-index: " << fault.what() << '\n';
    }
    return kFailed;
}
