/*
 * Gathers the PDF files below a folder into sorted groups, with a line for what could not be
 * taken. scanSourceFolder first walks the top level alone, which gives the loose files and the
 * folders that may become groups, then walks each of those to its full depth into a list of its
 * own. One FolderWalk serves the whole scan, so problems of all levels gather in one result.
 * Directory entries come in no set order, hence the sorting of files and group folders; the
 * problems stay in the order met.
 */
#include "indexer/source_folder.h"

#include "common/text/characters.h"
#include "common/text/codepage.h"

#include <algorithm>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

// Searching backwards from position 0 can only match the first character, so this asks whether the
// name starts with a dot.
bool isHidden(const fs::path& path) {
    return path.filename().string().rfind('.', 0) == 0;
}

bool hasPdfName(const fs::path& path) {
    return !isHidden(path) && equalsIgnoringCase(path.extension().string(), ".pdf");
}

void sortByPath(std::vector<SourceDocument>& documents) {
    std::sort(documents.begin(), documents.end(),
              [](const SourceDocument& a, const SourceDocument& b) {
                  // Compares whole paths byte by byte, so "a-b/x.pdf" comes before "a/x.pdf": "-"
                  // is a smaller byte than "/".
                  return a.relativePath < b.relativePath;
              });
}

// Why the file at relativePath cannot be indexed by its name, or "".
std::string nameProblem(const std::string& relativePath) {
    // The path is tested with its folders, so one folder with such a name keeps out the PDF files
    // below it too.
    if (!isUtf8(relativePath)) {
        return "the name is not UTF-8 text; rename it to index it";
    }
    if (!fitsWindows1252(relativePath)) {
        return "the name holds characters that Windows-1252 lacks, so the navigator could not "
               "open the file; rename it to index it";
    }
    return "";
}

// What one folder's entries give: its PDF files, its folders, and what had to be left out.
class FolderWalk {
public:
    FolderWalk(const fs::path& top, SourceFolder& result) : m_top(top), m_result(result) {}

    // Adds the PDF files of folder (and below it, when deep) to documents and returns its
    // sub-folders that are neither hidden nor links. Throws when the top folder cannot be read.
    std::vector<fs::path> walk(const fs::path& folder, std::vector<SourceDocument>& documents,
                               bool deep) {
        std::vector<fs::path> folders;
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        // Only a failure to open the top folder throws. A listing that breaks off midway, or a
        // lower folder that does not open, ends the loop, keeps what was found and adds a problem.
        if (error && folder == m_top) {
            throw fs::filesystem_error("cannot read the folder", folder, error);
        }
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::path& path = entries->path();
            std::error_code linkError;
            // Asked separately because status follows links. A link to a folder is thus never
            // walked, and links cannot lead the recursion in a circle.
            const bool isLink = entries->is_symlink(linkError);
            std::error_code typeError;
            const fs::file_status status = entries->status(typeError);
            if (!isLink && !typeError && fs::is_directory(status)) {
                if (!isHidden(path)) {
                    folders.push_back(path);
                }
            } else if (hasPdfName(path)) {
                addFile(path, status, typeError, documents);
            }
        }
        if (error) {
            leaveOut(folder, "cannot be read: " + error.message());
        }
        if (deep) {
            // The recursion hands its files over through documents; the folders it returns are not
            // needed.
            for (const fs::path& below : folders) {
                walk(below, documents, true);
            }
        }
        return folders;
    }

private:
    // Sorts out a PDF name by what it leads to. The loop and the broken link are told apart from
    // other errors to get their own wording, which is why "no such file" passes the second test
    // and is caught by its type in the third. What is neither missing nor a regular file, such as
    // a pipe or a linked folder, is dropped without a problem.
    void addFile(const fs::path& path, const fs::file_status& status,
                 const std::error_code& typeError, std::vector<SourceDocument>& documents) {
        if (typeError == std::errc::too_many_symbolic_link_levels) {
            leaveOut(path, "is a link that loops");
        } else if (typeError && typeError != std::errc::no_such_file_or_directory) {
            leaveOut(path, "cannot be opened: " + typeError.message());
        } else if (status.type() == fs::file_type::not_found) {
            leaveOut(path, "is a link that leads nowhere");
        } else if (fs::is_regular_file(status)) {
            const std::string relativePath = relative(path);
            if (const std::string problem = nameProblem(relativePath); problem.empty()) {
                documents.push_back({relativePath, path});
            } else {
                leaveOut(path, problem);
            }
        }
    }

    void leaveOut(const fs::path& path, const std::string& why) {
        // A name that is no UTF-8 is shown with its broken bytes as replacement characters.
        const std::string name = relative(path);
        m_result.problems.push_back((isUtf8(name) ? name : cp1252ToUtf8(utf8ToCp1252(name))) +
                                    ": " + why);
    }

    std::string relative(const fs::path& path) const {
        // Works on the text of the paths alone, so path must start with m_top as written:
        // "src/g/x.pdf" below "src" gives "g/x.pdf".
        return path.lexically_relative(m_top).generic_string();
    }

    // Both are references: the folder and the result must outlive the walk.
    const fs::path& m_top;
    SourceFolder& m_result;
};

} // namespace

size_t SourceFolder::documentCount() const {
    size_t count = 0;
    for (const SourceGroup& group : groups) {
        count += group.documents.size();
    }
    return count;
}

SourceFolder scanSourceFolder(const fs::path& given) {
    // Without a trailing separator, so that the paths below it start with it.
    const fs::path folder = given.has_filename() ? given : given.parent_path();
    SourceFolder result;
    FolderWalk walk(folder, result);
    std::vector<SourceDocument> loose;
    std::vector<fs::path> groupFolders = walk.walk(folder, loose, false);
    // Only a first-level "data" is dropped; one further down is walked like other folders.
    groupFolders.erase(std::remove_if(groupFolders.begin(), groupFolders.end(),
                                      [](const fs::path& p) { return p.filename() == "data"; }),
                       groupFolders.end());
    sortByPath(loose);
    std::sort(groupFolders.begin(), groupFolders.end());

    for (const fs::path& groupFolder : groupFolders) {
        std::vector<SourceDocument> documents;
        walk.walk(groupFolder, documents, true);
        sortByPath(documents);
        // A folder without usable PDF files makes no group, so it does not make the collection
        // grouped either.
        if (!documents.empty()) {
            result.groups.push_back({groupFolder.filename().string(), std::move(documents)});
        }
    }
    result.grouped = !result.groups.empty();
    if (!loose.empty()) {
        // Depends on grouped being set before the loose files go in, since their own group does
        // not count. They come first whatever their name.
        const std::string name = result.grouped ? folderName(folder) : std::string();
        result.groups.insert(result.groups.begin(), {name, std::move(loose)});
    }
    return result;
}

std::string folderName(const fs::path& folder) {
    // "." becomes "/home/u/src/." and then "/home/u/src/", whose file name is empty, so the parent
    // gives "src". The root folder has an empty name.
    fs::path path = fs::absolute(folder).lexically_normal();
    if (path.filename().empty()) {
        path = path.parent_path(); // the path ended in a separator
    }
    return path.filename().string();
}

fs::path keywordFilePath(const fs::path& pdfPath) {
    // Only the last extension changes: "a.b.pdf" gives "a.b.keywords".
    fs::path path = pdfPath;
    return path.replace_extension(".keywords");
}

} // namespace falbrix
