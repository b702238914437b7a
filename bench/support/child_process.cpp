/*
 * Starts a program with posix_spawn, drains its standard output through a pipe and then collects
 * its exit status and processor time. The order matters: the parent gives up its own write end,
 * reads until the output ends and only then waits for the child. ChildFiles holds the descriptor
 * changes made in the child and lives only for the spawn call.
 */
#include "bench/support/child_process.h"

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace falbrix::bench {
namespace {

// 1 s and 250 000 µs give 1.25.
double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The file actions of a child whose standard output is the pipe and whose standard error is
// /dev/null.
class ChildFiles {
public:
    // The actions run in the child in the order added, so the write end must be duplicated onto
    // standard output before it is closed.
    ChildFiles(int pipeRead, int pipeWrite) {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawn_file_actions_addclose(&m_actions, pipeRead);
        posix_spawn_file_actions_adddup2(&m_actions, pipeWrite, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&m_actions, pipeWrite);
        posix_spawn_file_actions_addopen(&m_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~ChildFiles() { posix_spawn_file_actions_destroy(&m_actions); }
    // A copy would destroy the same actions twice.
    ChildFiles(const ChildFiles&) = delete;
    ChildFiles& operator=(const ChildFiles&) = delete;
    const posix_spawn_file_actions_t* actions() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

} // namespace

ProcessRun runProcess(const std::vector<std::string>& arguments, bool keepOutput) {
    std::vector<char*> argv;
    // The pointers borrow the strings of arguments, which outlive the spawn call. posix_spawn
    // wants non-const pointers but does not write through them.
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of the new program; the duplicate made by dup2 does not
    // inherit the flag, so standard output stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    ProcessRun run;
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = 0;
    {
        const ChildFiles files(pipeEnds[0], pipeEnds[1]);
        // The result is an error number, not -1 with errno. The path is used as given, without a
        // search through PATH, and the child gets this process's environment.
        spawned = ::posix_spawn(&child, argv[0], files.actions(), nullptr, argv.data(), environ);
    }
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    char chunk[65536];
    // Reading comes before waiting because a child that fills the pipe blocks until someone reads.
    // End of output is seen only once no write end is open, hence the parent's close above.
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        run.outputBytes += static_cast<size_t>(got);
        if (keepOutput) {
            run.output.append(chunk, static_cast<size_t>(got));
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // wait4 reports the usage of this one child, where getrusage(RUSAGE_CHILDREN) would add up all
    // children waited for so far.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // An exit code of 3 gives 3; a child ended by a signal gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace falbrix::bench
