/*
 * Polls the screen and the process together until both have been quiet long enough, the timeout
 * passes or the viewer ends, then turns the times noted on the way into one result. The step's
 * time, digest and CPU reading must be taken before the step takes effect, since everything is
 * measured against them.
 */
#include "bench/viewer/peers/settling.h"

#include <map>
#include <thread>

namespace falbrix::bench {

namespace {
constexpr auto kPoll = std::chrono::milliseconds(4);

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
} // namespace

Settled waitUntilSettled(const XDisplay& display, const ViewerProcess& viewer,
                         Clock::time_point step, uint64_t before, double cpuBefore,
                         const Quiet& quiet) {
    // Holds the earliest time of each digest, as emplace ignores a repeat: with B at 100 ms, C at
    // 200 and B again at 300, B counts as shown at 100.
    std::map<uint64_t, Clock::time_point> firstShown;
    uint64_t shown = before;
    Clock::time_point lastChange = step;
    double cpu = cpuBefore;
    Clock::time_point lastBusy = step;
    for (;;) {
        std::this_thread::sleep_for(kPoll);
        const Clock::time_point now = Clock::now();
        const uint64_t digest = display.pagesDigest();
        if (digest != shown) {
            shown = digest;
            lastChange = now;
            firstShown.emplace(digest, now);
        }
        // A viewer that is gone reads 0, so only a rise is taken over and the last total survives.
        const double cpuNow = viewer.cpuSeconds();
        if (cpuNow > cpu) {
            cpu = cpuNow;
            lastBusy = now;
        }
        const bool stillScreen =
            now - lastChange >= std::chrono::milliseconds(quiet.screenMilliseconds) &&
            (!quiet.screenMustChange || shown != before);
        const bool stillCpu = now - lastBusy >= std::chrono::milliseconds(quiet.cpuMilliseconds);
        const bool timedOut = now - step >= std::chrono::seconds(quiet.timeoutSeconds);
        if ((stillScreen && stillCpu) || timedOut || !viewer.running()) {
            // No entry means the screen never changed, and the shown time is 0.
            const auto first = firstShown.find(shown);
            return {secondsBetween(step, first == firstShown.end() ? step : first->second),
                    secondsBetween(step, lastBusy), cpu - cpuBefore, shown, timedOut};
        }
    }
}

} // namespace falbrix::bench
