/*
 * Rewrites INI text line by line so that one key holds a new value. withIniValue checks its
 * arguments, splits the bytes into lines, finds the section and key through meaningOf, then copies
 * the lines with the one change made. setIniValue wraps this with reading and replacing the file.
 * Both sides of the work share one view of blanks, so a name is accepted only if meaningOf would
 * return it unchanged.
 */
#include "ini_writer.h"

#include "case_fold.h"
#include "data_set_builder.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace falbrix {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// What one line means to the reader.
struct LineMeaning {
    std::optional<std::string_view> section; // a header line: the section it opens
    std::optional<std::string_view> key;     // a value line: its key
};

LineMeaning meaningOf(std::string_view line) {
    // The text from a NUL byte on is ignored. A line feed stays, as it is not among the blanks,
    // but does no harm: a section ends at "]" and a key at "=".
    line = trimmed(line.substr(0, line.find('\0')));
    if (line.empty() || line.front() == ';' || line.front() == '#') {
        return {};
    }
    if (line.front() == '[') {
        // The last "]" closes the header, so "[a]b]" opens section "a]b". A line without one has
        // no meaning and leaves the current section open.
        const size_t close = line.rfind(']');
        if (close == std::string_view::npos) {
            return {};
        }
        return {trimmed(line.substr(1, close - 1)), std::nullopt};
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return {std::nullopt, trimmed(line.substr(0, equals))};
}

// A name the reader gives back as it was written.
bool readsBack(std::string_view name) {
    // The explicit length 3 makes the NUL byte part of the searched set; without it the literal
    // would end there.
    return !name.empty() && trimmed(name) == name &&
           name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string quotedIfNeeded(std::string_view value) {
    // A value such as "'x'" would lose its own quotes, so it gets an outer pair. A single quote
    // character alone needs none, hence the size test.
    const bool changedByReader =
        trimmed(value) != value ||
        (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
         value.back() == value.front());
    return changedByReader ? "\"" + std::string(value) + "\"" : std::string(value);
}

} // namespace

std::string withIniValue(std::string_view bytes, std::string_view section, std::string_view key,
                         std::string_view value) {
    if (!readsBack(section)) {
        throw std::invalid_argument("cannot use \"" + std::string(section) +
                                    "\" as an INI section");
    }
    // A key may not hold "=" nor begin like a comment or a header.
    if (!readsBack(key) || key.find('=') != std::string_view::npos ||
        std::string_view(";#[").find(key.front()) != std::string_view::npos) {
        throw std::invalid_argument("cannot use \"" + std::string(key) + "\" as an INI key");
    }
    // Checked before anything is built: a line break here would start a new line that could pass
    // for a key or header.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw std::invalid_argument("an INI value cannot hold line breaks");
    }
    const std::string newline = bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    const std::string keyLine = std::string(key) + "=" + quotedIfNeeded(value) + newline;

    // Lines with their line ends, so that untouched lines stay byte for byte.
    std::vector<std::string_view> lines;
    // The last line may lack a line feed; it then runs to the end of the bytes.
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\n', start);
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, next - start));
        start = next;
    }
    std::optional<size_t> firstHeader;
    std::optional<size_t> keyAt;
    bool inSection = false;
    // A section may be opened more than once. All its parts are searched for the key, while
    // firstHeader keeps the first place for inserting it. When keyAt is set, firstHeader is set
    // too.
    for (size_t i = 0; i < lines.size() && !keyAt; ++i) {
        const LineMeaning meaning = meaningOf(lines[i]);
        if (meaning.section) {
            inSection = !meaning.section->empty() && equalsIgnoringCase(*meaning.section, section);
            if (inSection && !firstHeader) {
                firstHeader = i;
            }
        } else if (inSection && meaning.key && equalsIgnoringCase(*meaning.key, key)) {
            keyAt = i;
        }
    }

    std::string result;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty optional equals no index, so without a found key every line is copied. The
        // whole old line goes, its line end and spelling of the key included.
        if (keyAt == i) {
            result += keyLine;
            continue;
        }
        result += lines[i];
        if (!keyAt && firstHeader == i) {
            // The header may be the file's last line without a line end; the key would otherwise
            // be glued to it.
            if (result.back() != '\n') {
                result += newline;
            }
            result += keyLine;
        }
    }
    if (!firstHeader) {
        if (!result.empty() && result.back() != '\n') {
            result += newline;
        }
        // A blank line sets the new section apart: "a=1" becomes "a=1", an empty line, "[s]",
        // "k=v". An empty file starts directly with the header.
        if (!result.empty()) {
            result += newline;
        }
        result += "[" + std::string(section) + "]" + newline + keyLine;
    }
    return result;
}

void setIniValue(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value) {
    std::string bytes;
    if (std::ifstream in{path, std::ios::binary}) {
        std::ostringstream content;
        content << in.rdbuf();
        bytes = content.str();
    }
    // Computed before the file is touched, so a refused section, key or value leaves it as it was.
    const std::string updated = withIniValue(bytes, section, key, value);
    writeFileReplacing(path, std::vector<unsigned char>(updated.begin(), updated.end()));
}

} // namespace falbrix
