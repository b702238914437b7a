/*
 * Redraws one terminal line in place as pages are finished. pageDone builds the text with barLine,
 * writes it after a carriage return without a line break and keeps it in m_drawn; the next call
 * takes its padding from that length, and the destructor the width to wipe.
 */
#include "tools/index/terminal_progress.h"

#include <unistd.h>

namespace falbrix {
namespace {

constexpr size_t kBarWidth = 30;
constexpr size_t kFileWidth = 30;

} // namespace

TerminalProgress::TerminalProgress(std::FILE* out)
    : m_out(out), m_enabled(::isatty(::fileno(out)) == 1) {}

TerminalProgress::~TerminalProgress() {
    if (m_enabled && !m_drawn.empty()) {
        std::fprintf(m_out, "\r%*s\r", static_cast<int>(m_drawn.size()), "");
        std::fflush(m_out);
    }
}

std::string TerminalProgress::barLine(size_t pagesDone, size_t pagesTotal,
                                      const std::string& file) {
    // Keeps the divisions below from dividing by zero; 0 of 0 pages shows 0%.
    const size_t total = pagesTotal == 0 ? 1 : pagesTotal;
    // Without this limit kBarWidth - filled could wrap around, being unsigned. The counts in the
    // text stay as passed.
    const size_t done = pagesDone > total ? total : pagesDone;
    // Rounds down: 5 of 20 pages fill 5 * 30 / 20 = 7 places, beside 25%.
    const size_t filled = done * kBarWidth / total;
    std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
    line += std::to_string(done * 100 / total) + "% " + std::to_string(pagesDone) + "/" +
            std::to_string(pagesTotal) + " pages ";
    // The end of a long path says more than its beginning.
    line += file.size() > kFileWidth ? "..." + file.substr(file.size() - (kFileWidth - 3)) : file;
    return line;
}

void TerminalProgress::pageDone(size_t pagesDone, size_t pagesTotal, const std::string& file) {
    if (!m_enabled) {
        return;
    }
    const std::string line = barLine(pagesDone, pagesTotal, file);
    if (line == m_drawn) {
        return;
    }
    // Pad over what a longer previous line left.
    const int padding =
        m_drawn.size() > line.size() ? static_cast<int>(m_drawn.size() - line.size()) : 0;
    std::fprintf(m_out, "\r%s%*s", line.c_str(), padding, "");
    std::fflush(m_out);
    m_drawn = line;
}

} // namespace falbrix
