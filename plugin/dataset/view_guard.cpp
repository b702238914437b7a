#include "plugin/dataset/view_guard.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace falbrix {
namespace {

// Five files a data set, and a few data sets open at once (the navigator's, one being tried,
// the check's) fit many times over.
constexpr size_t kSlots = 64;

// What the signal handler reads; written only under the mutex, read without a lock.
struct GuardedView {
    std::atomic<uintptr_t> first{0};
    std::atomic<uintptr_t> end{0}; // 0: the slot is free
    std::atomic<bool> lost{false};
};

std::array<GuardedView, kSlots> views;
std::mutex slotsMutex;
size_t guarded = 0;                 // under the mutex
struct sigaction previousAction {}; // the handler before ours, while ours is installed
uintptr_t pageSize = 0;

// Passes a fault that is not ours on as if we had not been there.
void passOn(int signal, siginfo_t* info, void* context) {
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN &&
               previousAction.sa_handler != nullptr) {
        previousAction.sa_handler(signal);
    } else {
        // Returning repeats the fault, which the default action then ends.
        ::sigaction(SIGBUS, &previousAction, nullptr);
    }
}

void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardedView& view : views) {
        if (address >= view.first.load(std::memory_order_acquire) &&
            address < view.end.load(std::memory_order_acquire)) {
            void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
            // The page that lost its file becomes a page of zeros in its place; the read that
            // faulted is repeated on it.
            if (::mmap(page, pageSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
                view.lost.store(true, std::memory_order_release);
                return;
            }
            break;
        }
    }
    passOn(signal, info, context);
}

void install() {
    pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousAction);
}

// The handler before ours comes back once nothing is guarded, so that a module unloaded after
// its data set closed leaves no handler of its own behind.
void uninstall() {
    struct sigaction current {};
    ::sigaction(SIGBUS, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == onBusError) {
        ::sigaction(SIGBUS, &previousAction, nullptr);
    }
}

} // namespace

ViewGuard::ViewGuard(void* first, size_t size) {
    const std::lock_guard<std::mutex> lock(slotsMutex);
    for (size_t slot = 0; slot < views.size(); ++slot) {
        GuardedView& view = views[slot];
        if (view.end.load(std::memory_order_relaxed) != 0) {
            continue;
        }
        if (guarded++ == 0) {
            install();
        }
        view.lost.store(false, std::memory_order_relaxed);
        view.first.store(reinterpret_cast<uintptr_t>(first), std::memory_order_release);
        view.end.store(reinterpret_cast<uintptr_t>(first) + size, std::memory_order_release);
        m_slot = static_cast<int>(slot);
        return;
    }
}

ViewGuard::~ViewGuard() {
    release();
}

ViewGuard::ViewGuard(ViewGuard&& other) noexcept : m_slot(other.m_slot) {
    other.m_slot = -1;
}

ViewGuard& ViewGuard::operator=(ViewGuard&& other) noexcept {
    if (this != &other) {
        release();
        m_slot = other.m_slot;
        other.m_slot = -1;
    }
    return *this;
}

bool ViewGuard::lostPages() const {
    return m_slot >= 0 && views[static_cast<size_t>(m_slot)].lost.load(std::memory_order_acquire);
}

void ViewGuard::release() {
    if (m_slot < 0) {
        return;
    }
    const std::lock_guard<std::mutex> lock(slotsMutex);
    GuardedView& view = views[static_cast<size_t>(m_slot)];
    view.end.store(0, std::memory_order_release);
    view.first.store(0, std::memory_order_release);
    if (--guarded == 0) {
        uninstall();
    }
    m_slot = -1;
}

} // namespace falbrix
