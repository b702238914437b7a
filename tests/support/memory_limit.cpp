/*
 * Forks, caps the child's address space, runs the work there and turns the child's exit status
 * into a yes or no. What the work changes in memory stays in the child.
 */
#include "tests/support/memory_limit.h"

#include <cstdio>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace falbrix::testing {
namespace {

constexpr int kRanOutOfMemory = 3;
constexpr int kFailedOtherwise = 4;

size_t addressSpaceInUse() {
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

bool memoryBudgetsHold() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

bool finishesWithin(size_t budgetBytes, const std::function<void()>& work) {
    // Otherwise the child would inherit buffered output and could write it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // The limit covers the whole address space, so what is already mapped is added: 300 MB in
        // use and a budget of 50 MB give 350 MB.
        const rlimit limit{addressSpaceInUse() + budgetBytes, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            work();
        } catch (const std::bad_alloc&) {
            ::_exit(kRanOutOfMemory);
        } catch (...) {
            ::_exit(kFailedOtherwise);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace falbrix::testing
