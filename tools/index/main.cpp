// falbrix-index: builds a collection's data set from a folder of PDF files, or checks one.
#include "common/text/codepage.h"
#include "indexer/collection_indexer.h"
#include "indexer/collection_list_entry.h"
#include "indexer/ini_writer.h"
#include "indexer/pdf_reader.h"
#include "indexer/source_folder.h"
#include "plugin/dataset/file_system.h"
#include "plugin/dataset/regular_file.h"
#include "plugin/settings/settings_folder.h"
#include "tools/index/command_line.h"
#include "tools/index/data_set_check.h"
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

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Names the navigator shows come from the settings and the data set in Windows-1252.
void checkShownName(const char* option, const std::optional<std::string>& value) {
    if (value && !falbrix::fitsWindows1252(*value)) {
        throw std::invalid_argument(std::string(option) + " \"" + *value +
                                    "\" holds characters that Windows-1252 lacks");
    }
}

// Scans and other PDF files without a text layer give no words; what gives them one.
void tellAboutFilesWithoutText(const std::vector<std::string>& files, size_t documents) {
    constexpr size_t kNamed = 10;
    if (files.empty()) {
        return;
    }
    std::cout << files.size() << " of " << documents
              << " PDF files have no text, so no search finds their pages (scans, for example):\n";
    for (size_t i = 0; i < files.size() && i < kNamed; ++i) {
        std::cout << "  " << files[i] << '\n';
    }
    if (files.size() > kNamed) {
        std::cout << "  and " << files.size() - kNamed << " more\n";
    }
    std::cout << "An OCR program gives a PDF file a text layer, for example ocrmypdf (Debian "
                 "package ocrmypdf): ocrmypdf scan.pdf scan-text.pdf; put the result in the "
                 "file's place and index again.\n";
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
        line.settingsFolder ? falbrix::collectionListEntry(*line.settingsFolder, name, source)
                            : nullptr;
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
    tellAboutFilesWithoutText(report.withoutText, summary.documents);
    if (entry) {
        std::cout << "collection \"" << name << "\" listed in "
                  << (fs::path(*line.settingsFolder) / falbrix::kSettingsFileName).string() << '\n';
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
