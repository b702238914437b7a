/*
 * Splits INI text into lines, works out what each line means and builds a lookup that ignores
 * letter case. load reads the bytes and passes them to parse, which hands the lines from iniLines
 * to readIniLine one by one and files each value under the section opened last. Sections stay in a
 * vector in file order, while a map leads from the lower-cased name to the position. The queries
 * answer from these two and cut their results to the given buffer size.
 */
#include "plugin/settings/ini_file.h"

#include "common/text/characters.h"
#include "plugin/dataset/file_system.h"
#include "plugin/dataset/regular_file.h"

#include <algorithm>
#include <climits>

namespace falbrix {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view withoutQuotes(std::string_view value) {
    // The size test keeps a lone quote from counting as both ends of a pair. Only one pair is
    // taken off, so ""a"" still has quotes around it afterwards.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

std::vector<std::string_view> iniLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            end = bytes.size();
        } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            // For "a\r\nb" end moves from 1 to 3, so the pair counts as one line end and no empty
            // line appears between the two.
            end += 2;
        } else {
            end += 1;
        }
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end);
    }
    return lines;
}

std::string_view withoutLineEnd(std::string_view line) {
    return line.substr(0, line.find_first_of("\r\n"));
}

IniLine readIniLine(std::string_view line) {
    // The cut at the NUL comes first, so that blanks standing before it are trimmed too.
    line = trimmed(line.substr(0, line.find('\0')));
    if (line.empty() || line.front() == ';' || line.front() == '#') {
        return {};
    }
    if (line.front() == '[') {
        // The last bracket closes the name: "[a]b] x" gives the section "a]b".
        const std::size_t close = line.rfind(']');
        if (close == std::string_view::npos) {
            return {};
        }
        return {IniLine::Kind::Section, trimmed(line.substr(1, close - 1)), {}};
    }
    const std::size_t equals = line.find('=');
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, equals));
    if (key.empty()) {
        return {};
    }
    // Blanks go before the quotes do, so blanks inside the quotes survive. Only the first "="
    // separates; later ones belong to the value.
    return {IniLine::Kind::Value, key, withoutQuotes(trimmed(line.substr(equals + 1)))};
}

IniFile IniFile::parse(std::string_view bytes) {
    IniFile file;
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    // Points into the vector of sections, which may move when a section is added. It stays valid
    // because the only call that adds one also replaces this pointer.
    Section* current = nullptr;
    for (const std::string_view line : iniLines(bytes)) {
        const IniLine meaning = readIniLine(withoutLineEnd(line));
        if (meaning.kind == IniLine::Kind::Section) {
            // A section with an empty name is not stored, and the values below it are dropped
            // until a named section opens.
            current = meaning.name.empty() ? nullptr : &file.sectionNamed(meaning.name);
        } else if (meaning.kind == IniLine::Kind::Value && current != nullptr) {
            // emplace leaves an existing key alone, which makes the first occurrence win. The
            // views in meaning point into bytes, so what is kept is copied.
            current->values.emplace(toLowerCp1252(meaning.name), std::string(meaning.value));
        }
    }
    return file;
}

IniFile IniFile::load(const std::string& path, std::ostream& diagnostics) {
    RegularFile file = RegularFile::open(nativePath(path), kTextFileLimit);
    std::string bytes;
    if (file.isOpen() && file.readAll(bytes)) {
        return parse(bytes);
    }
    if (!file.isMissing()) {
        diagnostics << path << " " << file.failure() << "; read as empty\n";
    }
    return IniFile();
}

IniFile::Section& IniFile::sectionNamed(std::string_view name) {
    // The position offered is the one a new section is about to take; for a known name emplace
    // changes nothing and it holds the earlier position. Positions, unlike pointers, stay right
    // when the vector grows.
    const auto [it, added] = m_sectionIndex.emplace(toLowerCp1252(name), m_sections.size());
    if (added) {
        m_sections.push_back(Section{std::string(name), {}});
    }
    return m_sections[it->second];
}

std::vector<std::string> IniFile::sectionNames(std::size_t bufferSize) const {
    std::vector<std::string> names;
    // One byte of the buffer closes the list.
    std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
    for (const Section& section : m_sections) {
        // With a bufferSize of 10 there are 9 bytes of room: "abcd" takes 5 with its NUL and
        // leaves 4, so "efgh" is cut to "efg" and the list ends.
        if (section.name.size() + 1 <= room) {
            names.push_back(section.name);
            room -= section.name.size() + 1;
            continue;
        }
        // Less than 2 bytes cannot hold one character and its NUL, so no empty name is listed.
        if (room >= 2) {
            names.push_back(section.name.substr(0, room - 1));
        }
        break;
    }
    return names;
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::size_t bufferSize) const {
    const auto sectionIt = m_sectionIndex.find(toLowerCp1252(section));
    if (sectionIt == m_sectionIndex.end()) {
        return {};
    }
    const auto& values = m_sections[sectionIt->second].values;
    const auto valueIt = values.find(toLowerCp1252(key));
    if (valueIt == values.end()) {
        return {};
    }
    return valueIt->second.substr(0, bufferSize == 0 ? 0 : bufferSize - 1);
}

int decimalValue(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long magnitude = 0;
    for (; pos < text.size() && isAsciiDigit(text[pos]); ++pos) {
        // Clamping at every digit keeps a long number from overflowing. The limit is one above
        // INT_MAX so that "-2147483648" still reaches INT_MIN; a positive value is brought down to
        // INT_MAX below.
        magnitude = std::min<long long>(magnitude * 10 + (text[pos] - '0'), INT_MAX + 1LL);
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

} // namespace falbrix
