// The viewer benchmark's closing table: each measure's median and spread over the repetitions,
// the viewer's against poppler alone, and the ratios the goals are stated in.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace falbrix::bench {

// Resident bytes of one process after the pages, and before the document was opened.
struct Resident {
    size_t after = 0;
    size_t before = 0;
};

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void printSummary(std::FILE* out, const std::vector<Resident>& viewer,
                      const std::vector<Resident>& poppler, size_t pageImageBytes) const;

private:
    struct Times {
        std::vector<double> real; // milliseconds an iteration, one a repetition
        std::vector<double> cpu;
    };
    std::map<std::string, Times> m_times;
};

} // namespace falbrix::bench
