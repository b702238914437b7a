// Runs a program as a shell would for a user, its output read through a pipe, and times it.
#pragma once

#include <string>
#include <vector>

namespace falbrix::bench {

struct ProcessRun {
    double wallSeconds = 0; // from starting the program to collecting its exit
    double cpuSeconds = 0;  // user and system time of the program
    int exitStatus = -1;    // -1 when it did not exit normally
    size_t outputBytes = 0;
    std::string output; // standard output, when asked to keep it
};

// arguments[0] is the program's path. Standard error goes to /dev/null. Throws
// std::runtime_error when the program cannot be started.
ProcessRun runProcess(const std::vector<std::string>& arguments, bool keepOutput);

} // namespace falbrix::bench
