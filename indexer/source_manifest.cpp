/*
 * Records the state of a collection's source files and tells later whether they differ from it.
 * stampSources takes path, size and modification time of each file, manifestText writes them as
 * lines, and parseManifest reads them back. outOfDate joins these: it reads the stored manifest,
 * scans and stamps the folder again and lets compareSources count the differences. File contents
 * are not compared. Writer and parser must change together, as the parser refuses the whole text
 * over one line it does not expect.
 */
#include "indexer/source_manifest.h"

#include "plugin/dataset/regular_file.h"

#include <algorithm>
#include <charconv>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

// Must match to the byte on reading, so text with another first line gives no manifest.
constexpr std::string_view kFormatLine = "falbrix sources 1";

// Texts stand on lines of tab-separated fields: a tab, a line break or a backslash in a name
// is written as a backslash and a letter.
std::string escaped(std::string_view text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        // Without this, a name holding a backslash followed by "t" would be read back as a tab.
        case '\\':
            result += "\\\\";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Reads left to right, taking each backslash together with the letter after it, so two backslashes
// and a "t" give one backslash and a "t", not a tab. An unknown letter or a backslash at the very
// end refuses the text.
std::optional<std::string> unescaped(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            result += '\\';
            break;
        case 't':
            result += '\t';
            break;
        case 'n':
            result += '\n';
            break;
        case 'r':
            result += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return result;
}

// Keeps empty parts, and gives one empty part for empty text, so the callers can rely on the count
// of fields. The parts point into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

template <class Number> std::optional<Number> numberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" is caught by the end
    // check. A number too large for the type comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The value after "key\t" on the line, or nothing.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    // The length test also keeps line[key.size()] within the line. "title\t" gives an empty value,
    // which is not the same as nothing.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key ||
        line[key.size()] != '\t') {
        return std::nullopt;
    }
    return line.substr(key.size() + 1);
}

std::optional<SourceStamp> stampOf(const fs::path& collectionFolder, std::string relativePath) {
    struct stat status {};
    // Follows links, so a linked file is stamped with its target's size and time. Any failure
    // gives no stamp.
    if (::stat((collectionFolder / relativePath).c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005. The cast comes before the
    // multiplication so that it is done in 64 bits.
    const int64_t modified =
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return SourceStamp{std::move(relativePath), static_cast<uint64_t>(status.st_size), modified};
}

} // namespace

bool SourceStamp::operator==(const SourceStamp& other) const {
    return relativePath == other.relativePath && size == other.size && modified == other.modified;
}

std::vector<SourceStamp> stampSources(const fs::path& collectionFolder, const SourceFolder& scan) {
    std::vector<SourceStamp> stamps;
    for (const SourceGroup& group : scan.groups) {
        for (const SourceDocument& document : group.documents) {
            // The keyword file beside each PDF file is tried as well. Most simply have no stamp
            // when absent, so one put there later counts as an added file.
            for (const std::string& path :
                 {document.relativePath, keywordFilePath(document.relativePath).generic_string()}) {
                if (std::optional<SourceStamp> stamp = stampOf(collectionFolder, path)) {
                    stamps.push_back(std::move(*stamp));
                }
            }
        }
    }
    std::sort(stamps.begin(), stamps.end(), [](const SourceStamp& a, const SourceStamp& b) {
        return a.relativePath < b.relativePath;
    });
    return stamps;
}

std::string manifestText(const SourceManifest& manifest) {
    std::string text = std::string(kFormatLine) + "\n";
    text += "title\t" + escaped(manifest.title) + "\n";
    text += std::string("keywords\t") + (manifest.outlineKeywords ? "1" : "0") + "\n";
    for (const SourceStamp& file : manifest.files) {
        // The numbers cannot hold a tab, and the path is escaped, so the line has exactly the four
        // fields the parser asks for.
        text += "file\t" + std::to_string(file.size) + "\t" + std::to_string(file.modified) + "\t" +
                escaped(file.relativePath) + "\n";
    }
    return text;
}

std::optional<SourceManifest> parseManifest(std::string_view text) {
    if (text.empty() || text.back() != '\n') {
        return std::nullopt; // cut short
    }
    // The last line break is taken off first; otherwise split would give an empty last line, which
    // the loop below would refuse.
    std::vector<std::string_view> lines = split(text.substr(0, text.size() - 1), '\n');
    if (lines.size() < 3 || lines[0] != kFormatLine) {
        return std::nullopt;
    }
    SourceManifest manifest;
    const std::optional<std::string_view> title = valueOf(lines[1], "title");
    const std::optional<std::string_view> keywords = valueOf(lines[2], "keywords");
    std::optional<std::string> titleText = title ? unescaped(*title) : std::nullopt;
    // An empty title is accepted, a missing title line is not.
    if (!titleText || !keywords || (*keywords != "0" && *keywords != "1")) {
        return std::nullopt;
    }
    manifest.title = std::move(*titleText);
    manifest.outlineKeywords = *keywords == "1";
    // Starts after the three head lines; a manifest without files is valid.
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = split(lines[i], '\t');
        if (fields.size() != 4 || fields[0] != "file") {
            return std::nullopt;
        }
        const std::optional<uint64_t> size = numberOf<uint64_t>(fields[1]);
        const std::optional<int64_t> modified = numberOf<int64_t>(fields[2]);
        std::optional<std::string> path = unescaped(fields[3]);
        if (!size || !modified || !path || path->empty()) {
            return std::nullopt;
        }
        manifest.files.push_back({std::move(*path), *size, *modified});
    }
    return manifest;
}

SourceChanges compareSources(const std::vector<SourceStamp>& recorded,
                             const std::vector<SourceStamp>& now) {
    auto byPath = [](const SourceStamp& a, const SourceStamp& b) {
        return a.relativePath < b.relativePath;
    };
    // Sorted copies, because the merge below needs both lists in the same order, whatever order
    // the caller's have.
    std::vector<SourceStamp> before = recorded;
    std::vector<SourceStamp> after = now;
    std::sort(before.begin(), before.end(), byPath);
    std::sort(after.begin(), after.end(), byPath);
    SourceChanges changes;
    auto old = before.begin();
    auto current = after.begin();
    while (old != before.end() || current != after.end()) {
        // Steps through both lists, moving on whichever has the smaller path. With a, b, d
        // recorded and b (new size), c now: a is removed, b changed, c added, d removed. A renamed
        // file counts as one removed and one added. The end tests come first so that neither
        // iterator is read past its list.
        if (current == after.end() || (old != before.end() && byPath(*old, *current))) {
            ++changes.removed;
            ++old;
        } else if (old == before.end() || byPath(*current, *old)) {
            ++changes.added;
            ++current;
        } else {
            changes.changed += *old == *current ? 0 : 1;
            ++old;
            ++current;
        }
    }
    return changes;
}

std::optional<OutOfDate> outOfDate(const fs::path& collectionFolder) {
    RegularFile file = RegularFile::open((collectionFolder / "data" / kSourceManifestName).string(),
                                         kTextFileLimit);
    std::string text;
    // Nothing is returned both when the sources match and when that cannot be found out, so
    // callers cannot tell the two apart.
    if (!file.isOpen() || !file.readAll(text)) {
        return std::nullopt;
    }
    std::optional<SourceManifest> recorded = parseManifest(text);
    // A collection folder that this process may not write to gets no answer, and is not scanned.
    if (!recorded || ::access(collectionFolder.c_str(), W_OK | X_OK) != 0) {
        return std::nullopt;
    }
    SourceFolder scan;
    try {
        scan = scanSourceFolder(collectionFolder);
    } catch (const fs::filesystem_error&) {
        return std::nullopt; // the navigator says what it cannot open
    }
    // A recorded file that the scan now leaves out, for instance in a folder that cannot be read,
    // has no stamp and counts as removed.
    const SourceChanges changes =
        compareSources(recorded->files, stampSources(collectionFolder, scan));
    if (!changes.any()) {
        return std::nullopt;
    }
    // The manifest is moved out only after the comparison has read its files; with it the caller
    // gets the recorded title and keyword setting.
    return OutOfDate{changes, std::move(*recorded)};
}

} // namespace falbrix
