#include "tools/index/terminal_progress.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(ProgressBar, ShowsTheShareOfPagesAndTheFile) {
    EXPECT_EQ(TerminalProgress::barLine(0, 10, "a.pdf"),
              "[..............................] 0% 0/10 pages a.pdf");
    EXPECT_EQ(TerminalProgress::barLine(5, 10, "a.pdf"),
              "[###############...............] 50% 5/10 pages a.pdf");
    EXPECT_EQ(TerminalProgress::barLine(10, 10, "a.pdf"),
              "[##############################] 100% 10/10 pages a.pdf");
    // The end of a long path names the file.
    EXPECT_EQ(TerminalProgress::barLine(1, 3, "Gruppe/Unterordner/ein-sehr-langer-name.pdf"),
              "[##########....................] 33% 1/3 pages ...er/ein-sehr-langer-name.pdf");
    // Counts that do not fit stay inside the bar.
    EXPECT_EQ(TerminalProgress::barLine(4, 0, "x"),
              "[##############################] 100% 4/0 pages x");
}

} // namespace
} // namespace falbrix
