/*
 * Turns the program's Windows-1252 paths into file system names and tells whether a path stays
 * within a folder. That question has two halves: staysInsideFolder judges the text alone, while
 * reachesInsideFolder resolves links on disk and takes names already converted by nativePath.
 * StructureFile::documentPath asks them in that order.
 */
#include "plugin/dataset/file_system.h"

#include "common/text/codepage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {

std::string nativePath(std::string_view path) {
    std::string native = cp1252ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool fileExists(std::string_view path) {
    const std::string native = nativePath(path);
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(native.c_str(), R_OK) == 0;
}

bool staysInsideFolder(std::string_view relativePath) {
    const bool drive = relativePath.size() >= 2 && relativePath[1] == ':';
    if (drive || relativePath.substr(0, 1) == "/" || relativePath.substr(0, 1) == "\\") {
        return false;
    }
    // Steps are compared whole: "a/../b" is refused at its second step, while "a..b" passes.
    while (!relativePath.empty()) {
        const size_t end = std::min(relativePath.find_first_of("/\\"), relativePath.size());
        if (relativePath.substr(0, end) == "..") {
            return false;
        }
        // The last step has no separator after it, so end + 1 is capped at the length left.
        relativePath.remove_prefix(std::min(end + 1, relativePath.size()));
    }
    return true;
}

bool reachesInsideFolder(const std::string& path, const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> file(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!file) {
        return true;
    }
    const std::unique_ptr<char, decltype(&std::free)> root(::realpath(folder.c_str(), nullptr),
                                                           &std::free);
    if (!root) {
        return false;
    }
    const std::string_view reached(file.get());
    std::string inside(root.get());
    // The closing separator keeps "/coll-2/x" from counting as inside "/coll"; the root "/" has
    // one already.
    if (inside.back() != '/') {
        inside += '/';
    }
    return reached.substr(0, inside.size()) == inside;
}

} // namespace falbrix
