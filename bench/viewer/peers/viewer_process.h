// A viewer started for one measure, with a home of its own, and what it costs while it runs:
// the CPU time of all its threads and its resident memory, read from /proc.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace falbrix::bench {

class ViewerProcess {
public:
    // arguments[0] is found on PATH; `environment` adds to (or replaces in) the bench's own.
    // Throws std::runtime_error when the program cannot be started.
    ViewerProcess(const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment);
    // Ends the viewer: asked first, killed if it does not go.
    ~ViewerProcess();
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    bool running() const;
    // User and system time of every thread so far, those ended included.
    double cpuSeconds() const;
    size_t residentBytes() const;

private:
    pid_t m_pid = -1;
};

} // namespace falbrix::bench
