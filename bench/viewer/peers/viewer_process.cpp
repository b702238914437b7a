/*
 * Forks and executes a viewer, reads its costs from its /proc entries, and ends it with the
 * object. Everything hangs on the one process id: the child is waited for in running() or in the
 * destructor, and once it has been, its /proc files are gone and both cost readings give 0.
 */
#include "bench/viewer/peers/viewer_process.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace falbrix::bench {

ViewerProcess::ViewerProcess(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment) {
    // Built before the fork; the pointers borrow from `arguments`, which outlives the call.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    if (m_pid == 0) {
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // What the viewers say goes nowhere: only what they show and cost is measured.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "r", stdin);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit leaves alone the exit handlers and unwritten
        // output copied from the bench.
        _exit(127);
    }
}

ViewerProcess::~ViewerProcess() {
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGTERM);
    // 200 waits of 10 ms give the viewer about two seconds to go.
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

bool ViewerProcess::running() const {
    // 0 means the child still runs. The call that finds it ended reaps it, and later ones get -1;
    // both count as not running.
    return waitpid(m_pid, nullptr, WNOHANG) == 0;
}

double ViewerProcess::cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command's name may hold blanks; the fields after it are plain numbers.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return 0;
    }
    // Skips the bracket and the blank after it, so the first field read is number 3, the state.
    std::istringstream fields(line.substr(nameEnd + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            user = std::stoull(field);
        } else if (index == 15) {
            system = std::stoull(field);
        }
    }
    // Both are in clock ticks: at 100 a second, 150 + 50 make 2.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

size_t ViewerProcess::residentBytes() const {
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // The value is in kB with the unit behind it, where stoull stops: "2048 kB" gives
            // 2097152 bytes.
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

} // namespace falbrix::bench
