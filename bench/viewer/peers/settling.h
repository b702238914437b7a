// Waiting for a viewer to settle after a step: until what the screen shows of its pages has
// stood still and the viewer has used no CPU for a while. What it showed last, it showed first
// at the step's "shown" time; the step's work ended when it last used CPU.
#pragma once

#include "bench/viewer/peers/viewer_process.h"
#include "bench/viewer/peers/x_display.h"

#include <chrono>
#include <cstdint>

namespace falbrix::bench {

using Clock = std::chrono::steady_clock;

struct Settled {
    double shownSeconds = 0; // from the step to the first showing of what stayed on screen
    double busySeconds = 0;  // from the step to the viewer's last use of CPU
    double cpuSeconds = 0;   // the viewer's CPU time from the step to settling
    uint64_t digest = 0;     // what stayed on screen
    bool timedOut = false;
};

struct Quiet {
    int screenMilliseconds = 400;
    int cpuMilliseconds = 300;
    // The step must change the screen (a page turned, a zoom); else it may leave it as it was.
    bool screenMustChange = true;
    int timeoutSeconds = 60;
};

// `before` is what the screen showed at the step, `cpuBefore` the viewer's CPU time then.
Settled waitUntilSettled(const XDisplay& display, const ViewerProcess& viewer,
                         Clock::time_point step, uint64_t before, double cpuBefore,
                         const Quiet& quiet);

} // namespace falbrix::bench
