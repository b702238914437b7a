/*
 * Collects the PDF files of a folder into groups. scanSourceFolder goes once over the top level,
 * keeping loose files and subfolders apart, then has pdfFilesBelow walk each subfolder; one
 * without PDF files makes no group. Files and subfolders are sorted because directory iteration
 * has no specified order, so an unchanged tree gives the same result on each scan. Errors of the
 * file system leave as exceptions, since the throwing overloads are used.
 */
#include "source_folder.h"

#include "characters.h"

#include <algorithm>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

bool isHidden(const fs::path& path) {
    return path.filename().string().rfind('.', 0) == 0;
}

bool isPdfFile(const fs::directory_entry& entry) {
    return entry.is_regular_file() && !isHidden(entry.path()) &&
           equalsIgnoringCase(entry.path().extension().string(), ".pdf");
}

void sortByPath(std::vector<SourceDocument>& documents) {
    std::sort(documents.begin(), documents.end(),
              [](const SourceDocument& a, const SourceDocument& b) {
                  return a.relativePath < b.relativePath;
              });
}

// The PDF files anywhere below folder, without entering hidden folders or folder links.
std::vector<SourceDocument> pdfFilesBelow(const fs::path& folder, const fs::path& top) {
    std::vector<SourceDocument> documents;
    fs::recursive_directory_iterator walk(folder);
    for (auto entry = fs::begin(walk); entry != fs::end(walk); ++entry) {
        if (entry->is_directory() && (isHidden(entry->path()) || entry->is_symlink())) {
            // Works on the next ++entry, which then steps past this folder instead of into it;
            // hence the loop with an explicit iterator.
            entry.disable_recursion_pending();
        } else if (isPdfFile(*entry)) {
            // Relative to the scanned folder, not to the group: docs/a/x.pdf scanned from docs
            // becomes a/x.pdf, with forward slashes on all platforms.
            documents.push_back({fs::relative(entry->path(), top).generic_string(), entry->path()});
        }
    }
    sortByPath(documents);
    return documents;
}

} // namespace

size_t SourceFolder::documentCount() const {
    size_t count = 0;
    for (const SourceGroup& group : groups) {
        count += group.documents.size();
    }
    return count;
}

SourceFolder scanSourceFolder(const fs::path& folder) {
    std::vector<SourceDocument> loose;
    std::vector<fs::path> groupFolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (isPdfFile(entry)) {
            loose.push_back({entry.path().filename().string(), entry.path()});
        } else if (entry.is_directory() && !entry.is_symlink() && !isHidden(entry.path()) &&
                   entry.path().filename() != "data") {
            // The name data is left out at this level only; a deeper folder called data is walked
            // like others.
            groupFolders.push_back(entry.path());
        }
    }
    sortByPath(loose);
    std::sort(groupFolders.begin(), groupFolders.end());

    SourceFolder result;
    for (const fs::path& groupFolder : groupFolders) {
        std::vector<SourceDocument> documents = pdfFilesBelow(groupFolder, folder);
        if (!documents.empty()) {
            result.groups.push_back({groupFolder.filename().string(), std::move(documents)});
        }
    }
    // Has to be settled before the loose files go in front as a group of their own, which alone
    // does not make the result grouped.
    result.grouped = !result.groups.empty();
    if (!loose.empty()) {
        const std::string name = result.grouped ? folderName(folder) : std::string();
        result.groups.insert(result.groups.begin(), {name, std::move(loose)});
    }
    return result;
}

std::string folderName(const fs::path& folder) {
    // Makes "." usable as a name: /home/x/. normalizes to /home/x/, whose file name is empty, and
    // the parent path then gives x.
    fs::path path = fs::absolute(folder).lexically_normal();
    if (path.filename().empty()) {
        path = path.parent_path(); // the path ended in a separator
    }
    return path.filename().string();
}

fs::path keywordFilePath(const fs::path& pdfPath) {
    fs::path path = pdfPath;
    return path.replace_extension(".keywords");
}

} // namespace falbrix
