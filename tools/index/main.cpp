// falbrix-index: builds a collection's data set from a folder of PDF files, or checks one.
#include "codepage.h"
#include "collection_indexer.h"
#include "command_line.h"
#include "data_set_check.h"
#include "ini_writer.h"
#include "pdf_reader.h"
#include "source_folder.h"
#include "terminal_progress.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "Falbrix2.ini";
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Adds or updates the collection's section in the settings folder's collection list.
void registerCollection(const falbrix::CommandLine& line, const std::string& name,
                        const fs::path& collection) {
    const fs::path folder = *line.settingsFolder;
    fs::create_directories(folder);
    const fs::path file = folder / kSettingsFile;
    // The navigator keeps paths in Windows-1252 and turns them into UTF-8 names to open them.
    falbrix::setIniValue(
        file.string(), falbrix::utf8ToCp1252(name), "Path",
        falbrix::utf8ToCp1252(fs::absolute(collection).lexically_normal().string()));
    std::cout << "collection \"" << name << "\" listed in " << file.string() << '\n';
}

int runIndex(const falbrix::CommandLine& line) {
    const fs::path source = line.folder;
    if (!fs::is_directory(source)) {
        std::cerr << "falbrix-index: " << line.folder << " is not a folder\n";
        return kFailed;
    }
    const std::string name = line.name.value_or(falbrix::folderName(source));
    falbrix::IndexRequest request;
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
    std::printf("%zu documents, %zu pages, %zu words, %zu position codes in %.1f s -> %s\n",
                summary.documents, summary.pages, summary.words, summary.positionCodes,
                seconds.count(), (source / "data").string().c_str());
    if (line.settingsFolder) {
        registerCollection(line, name, source);
    }
    return 0; // problems stop the writing unless the run keeps going
}

bool readFile(const fs::path& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int runCheck(const falbrix::CommandLine& line) {
    const fs::path collection = line.folder;
    const fs::path data = collection / "data";
    falbrix::DataSetFiles files;
    const std::pair<const char*, std::vector<unsigned char>*> parts[] = {{"data.idx", &files.idx},
                                                                         {"data.txt", &files.txt},
                                                                         {"data.re1", &files.re1},
                                                                         {"data.toc", &files.toc},
                                                                         {"data.re0", &files.re0}};
    bool complete = true;
    for (const auto& [name, bytes] : parts) {
        if (!readFile(data / name, *bytes)) {
            std::cout << name << ": missing or unreadable in " << data.string() << '\n';
            complete = false;
        }
    }
    if (!complete) {
        return kFailed;
    }
    std::map<std::string, std::optional<int>> pageCounts;
    const falbrix::PageCounter pageCount = [&](const std::string& fileName) {
        const auto known = pageCounts.find(fileName);
        if (known != pageCounts.end()) {
            return known->second;
        }
        std::string whyNot;
        const fs::path pdf = collection / falbrix::cp1252ToUtf8(fileName);
        const std::unique_ptr<falbrix::PdfReader> reader =
            falbrix::PdfReader::open(pdf.string(), whyNot);
        const std::optional<int> pages =
            reader ? std::optional<int>(reader->pageCount()) : std::nullopt;
        pageCounts.emplace(fileName, pages);
        return pages;
    };
    const std::vector<falbrix::DataSetFault> faults = falbrix::checkDataSet(files, pageCount);
    for (const falbrix::DataSetFault& fault : faults) {
        std::cout << fault.describe() << '\n';
    }
    if (!faults.empty()) {
        std::cout << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in "
                  << data.string() << '\n';
        return kFailed;
    }
    std::cout << data.string() << ": sound (" << files.re0.size() / 20 << " records, "
              << pageCounts.size() << " documents)\n";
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
        switch (line.mode) {
        case falbrix::CommandLine::Mode::Help:
            std::cout << falbrix::kUsage;
            return 0;
        case falbrix::CommandLine::Mode::Check:
            return runCheck(line);
        case falbrix::CommandLine::Mode::Index:
            return runIndex(line);
        }
    } catch (const std::exception& fault) {
        std::cerr << "falbrix-index: " << fault.what() << '\n';
    }
    return kFailed;
}
