// The PDF files below a source folder, in the order the collection lists them: first-level
// sub-folders are the groups (in name order), each holding the PDF files anywhere below it
// (in path order). PDF files directly in the source folder stand alone when there are no
// groups, and form a first group named after the source folder when there are.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace falbrix {

struct SourceDocument {
    std::string relativePath; // from the source folder, "/" between folders (UTF-8)
    std::filesystem::path path;
};

struct SourceGroup {
    std::string name; // UTF-8; empty for the documents of a source folder without groups
    std::vector<SourceDocument> documents;
};

struct SourceFolder {
    bool grouped = false;
    std::vector<SourceGroup> groups; // without groups: one nameless group
    // PDF files left out, each with why: a link that loops or leads nowhere, a name that is not
    // UTF-8 or that holds characters Windows-1252 lacks (the navigator names files in
    // Windows-1252 and could not open it), a folder below that cannot be read.
    std::vector<std::string> problems;
    size_t documentCount() const;
};

// Names order byte-wise; hidden files and folders and the data folder are passed over,
// folder links are not followed. Throws std::filesystem::filesystem_error when the folder
// itself cannot be read.
SourceFolder scanSourceFolder(const std::filesystem::path& folder);

// The folder's own name, also when the path ends in a separator or is ".".
std::string folderName(const std::filesystem::path& folder);

// "name.keywords" beside "name.pdf".
std::filesystem::path keywordFilePath(const std::filesystem::path& pdfPath);

} // namespace falbrix
