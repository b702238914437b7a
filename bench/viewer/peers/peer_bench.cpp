// falbrix-viewer beside zathura, qpdfview, evince and mupdf, each the real program in a real X
// server (Xvfb, openbox, every window maximized): the first page, paging, the memory held, a
// zoom to about four times and finding a word, at device pixel ratio 1 and 2. Each measure is
// timed from the key (or the start) to the moment the screen first showed what it then kept;
// CPU is the viewer's own, all threads. Rounds interleave the viewers, in another order each
// round, after a round that is not counted: the file and the programs are warm.
#include "bench/viewer/peers/peer_viewers.h"
#include "bench/viewer/peers/settling.h"
#include "bench/viewer/peers/viewer_process.h"
#include "bench/viewer/peers/x_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace falbrix::bench {
namespace {

// What the command line can change. An empty viewers list means all of them, and an empty shots
// folder means no screenshots are saved.
struct Options {
    std::string file = "/usr/share/doc/octave/octave.pdf";
    std::string falbrixViewer = FALBRIX_VIEWER;
    std::string word = "matrix";
    int rounds = 7;
    int pages = 30;
    std::vector<int> ratios{1, 2};
    std::vector<std::string> viewers;
    std::string shots;
};

// Every figure of one viewer at one ratio, by measure, one a round.
using Figures = std::map<std::string, std::vector<double>>;

// The table's rows, in this order. Each text is also the key under which pageOn, zoom or find
// stores its figures, so both places must change together; a measure without figures prints as a
// dash.
const std::vector<std::string> kMeasures{"first page, ms",
                                         "paging, ms a page",
                                         "paging CPU, ms a page",
                                         "resident after paging, MB",
                                         "zoom to about 4x: shown, ms",
                                         "zoom to about 4x: done, ms",
                                         "zoom CPU, ms",
                                         "find: first match shown, ms",
                                         "find: whole count, ms"};

// The bus the GTK viewers expect, one for the whole run.
class SessionBus {
public:
    // The daemon prints its address on the first line and its process id on the second, in the
    // order of the two print options. With --fork it goes on in the background, so pclose returns
    // while the bus still runs. If it cannot be started, the address stays empty and m_pid stays
    // -1.
    SessionBus() {
        FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        char line[512] = {};
        if (daemon && std::fgets(line, sizeof line, daemon)) {
            m_address = line;
            // Cuts the newline fgets keeps, which would otherwise become part of the environment
            // variable. For a line of newlines only, npos + 1 is 0 and the whole text is erased.
            m_address.erase(m_address.find_last_not_of("\n") + 1);
            if (std::fgets(line, sizeof line, daemon)) {
                m_pid = std::atoi(line);
            }
        }
        if (daemon) {
            pclose(daemon);
        }
    }
    ~SessionBus() {
        // kill() takes 0 and negative numbers as process groups or as every process it may signal,
        // so only a real id gets through.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
        }
    }
    const std::string& address() const { return m_address; }

private:
    std::string m_address;
    pid_t m_pid = -1;
};

// One viewer started on the file in a home of its own, up to its first page settled.
class Session {
public:
    // Clears the home folder, writes the viewer's settings into it, starts the viewer and blocks
    // until the first page has settled. Since the folder is emptied each time, nothing a viewer
    // remembered there, such as the last page or zoom, carries over into the next session.
    Session(const PeerViewer& viewer, const Options& options, int ratio, XDisplay& display,
            const std::string& home, const SessionBus& bus)
        : m_display(display) {
        std::filesystem::remove_all(home);
        for (const auto& [path, text] : viewer.settings) {
            const std::filesystem::path file = std::filesystem::path(home) / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        // A viewer without settings files has had no folder made for it by the loop above.
        std::filesystem::create_directories(home);
        std::map<std::string, std::string> environment{{"HOME", home},
                                                       {"XDG_CONFIG_HOME", home + "/.config"},
                                                       {"XDG_DATA_HOME", home + "/.local/share"},
                                                       {"XDG_CACHE_HOME", home + "/.cache"},
                                                       {"DISPLAY", display.name()},
                                                       {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                                       {"NO_AT_BRIDGE", "1"},
                                                       {"QT_QPA_PLATFORM", "xcb"}};
        if (!viewer.scaleVariable.empty()) {
            environment[viewer.scaleVariable] = std::to_string(ratio);
        }
        std::vector<std::string> command = viewer.command;
        command.push_back(options.file);
        // The digest and the clock are both read before the process starts: the digest is the
        // screen to compare with, and the time to launch the program counts towards the first
        // page. The CPU baseline passed below is 0 because the process is new.
        const uint64_t before = display.pagesDigest();
        const Clock::time_point start = Clock::now();
        m_process = std::make_unique<ViewerProcess>(command, environment);
        Quiet quiet;
        quiet.screenMilliseconds = 600;
        quiet.cpuMilliseconds = 400;
        m_opened = waitUntilSettled(display, *m_process, start, before, 0, quiet);
    }

    const Settled& opened() const { return m_opened; }
    ViewerProcess& process() { return *m_process; }

    // Sends the keys in order with a pause of 2 ms after each, the last one included. Where the
    // clock is read before the call, the pauses are part of the measured time: five zoom keys add
    // at least 10 ms.
    void press(const std::vector<Keystroke>& keys) {
        for (const Keystroke& keystroke : keys) {
            m_display.key(keystroke.keysym, keystroke.control);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Waits for the viewer to settle after a step. For a measured step that starts with a key, the
    // caller reads the digest, the CPU time and the clock before pressing it; read later, they
    // could already contain part of the response.
    Settled after(Clock::time_point step, uint64_t before, double cpuBefore, const Quiet& quiet) {
        return waitUntilSettled(m_display, *m_process, step, before, cpuBefore, quiet);
    }

private:
    XDisplay& m_display;
    std::unique_ptr<ViewerProcess> m_process;
    Settled m_opened;
};

double milliseconds(double seconds) {
    return seconds * 1000.0;
}

// Records the first page from the session's opening, then turns the pages one by one, waiting for
// each to settle before the next key. Each step has its own baseline, and the sum of the shown
// times is divided by the number of pages: 0.6 s over 30 pages gives 20 ms a page.
void pageOn(Session& session, const PeerViewer& viewer, const Options& options, XDisplay& display,
            Figures& figures) {
    figures["first page, ms"].push_back(milliseconds(session.opened().shownSeconds));
    Quiet quiet;
    quiet.screenMilliseconds = 150;
    quiet.cpuMilliseconds = 100;
    const double cpuBefore = session.process().cpuSeconds();
    double shown = 0;
    for (int step = 0; step < options.pages; ++step) {
        const uint64_t before = display.pagesDigest();
        const double cpu = session.process().cpuSeconds();
        const Clock::time_point at = Clock::now();
        session.press({viewer.nextPage});
        shown += session.after(at, before, cpu, quiet).shownSeconds;
    }
    // Taken over the whole loop, so it also holds work a viewer does after a page is shown, while
    // the loop waits for quiet.
    const double cpu = session.process().cpuSeconds() - cpuBefore;
    figures["paging, ms a page"].push_back(milliseconds(shown) / options.pages);
    figures["paging CPU, ms a page"].push_back(milliseconds(cpu) / options.pages);
    // Megabytes are decimal here: 150,000,000 bytes print as 150. The reading comes after the last
    // page, when whatever the viewer keeps of the pages passed is still held.
    figures["resident after paging, MB"].push_back(
        static_cast<double>(session.process().residentBytes()) / 1e6);
}

// Sends all zoom keys as one step and times the settled result. The early return leaves all three
// zoom measures without a value for this round, so the medians rest on the remaining rounds.
void zoom(Session& session, const PeerViewer& viewer, XDisplay& display, Figures& figures) {
    const uint64_t before = display.pagesDigest();
    const double cpu = session.process().cpuSeconds();
    const Clock::time_point at = Clock::now();
    session.press(viewer.zoomIn);
    Quiet quiet;
    quiet.screenMilliseconds = 600;
    quiet.cpuMilliseconds = 400;
    const Settled zoomed = session.after(at, before, cpu, quiet);
    if (display.noPageShown()) {
        // The page zoomed so far could not be shown (a whole page's image too large): nothing to
        // compare.
        std::fprintf(stderr, "%s showed no page after zooming\n", viewer.name.c_str());
        return;
    }
    // What a viewer shows of a page zoomed in may be blank paper, which a stretched picture
    // shows as well: the time its work ended says when the sharp page was there.
    figures["zoom to about 4x: shown, ms"].push_back(milliseconds(zoomed.shownSeconds));
    figures["zoom to about 4x: done, ms"].push_back(milliseconds(zoomed.busySeconds));
    figures["zoom CPU, ms"].push_back(milliseconds(zoomed.cpuSeconds));
}

void find(Session& session, const PeerViewer& viewer, const Options& options, XDisplay& display,
          Figures& figures) {
    session.press(viewer.findOpen);
    // Opening the find bar need not change the pages' digest, so this wait does not ask for a
    // change. Its result is dropped: it only keeps the bar's opening out of the measured search.
    Quiet barOpen;
    barOpen.screenMustChange = false;
    session.after(Clock::now(), display.pagesDigest(), session.process().cpuSeconds(), barOpen);
    // The digest is taken before typing, so a match that a viewer shows while the word is being
    // typed still differs from it. The clock and the CPU baseline are read after the submitting
    // keys, which leaves the typing out of both.
    const uint64_t before = display.pagesDigest();
    display.type(options.word);
    session.press(viewer.findSubmit);
    const double cpu = session.process().cpuSeconds();
    const Clock::time_point at = Clock::now();
    Quiet quiet;
    quiet.screenMilliseconds = 800;
    quiet.cpuMilliseconds = 1000;
    quiet.timeoutSeconds = 120;
    const Settled found = session.after(at, before, cpu, quiet);
    figures["find: first match shown, ms"].push_back(milliseconds(found.shownSeconds));
    // Only for viewers marked as counting every match does the end of the work mean that the whole
    // document was searched; the others get a dash in this row.
    if (viewer.countsAll) {
        figures["find: whole count, ms"].push_back(milliseconds(found.busySeconds));
    }
}

// Works on a copy, so the caller's values keep their order. They must not be empty, which the
// callers check first. The values 3, 1, 2 give 2, and 4, 1, 3, 2 give 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Formats the median with the lowest and highest value in brackets. The median alone picks the
// precision for all three: 9, 12 and 15 give "12.0 (9.0–15.0)", while 90, 120 and 150 give "120
// (90–150)".
std::string figure(const std::vector<double>& values) {
    if (values.empty()) {
        return "—";
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[96];
    const char* format = median(values) >= 100 ? "%.0f (%.0f–%.0f)" : "%.1f (%.1f–%.1f)";
    std::snprintf(text, sizeof text, format, median(values), *low, *high);
    return text;
}

// One table a ratio: a measure a row, a viewer a column, then falbrix-viewer's median over the
// best of the poppler viewers'.
void printTable(int ratio, const std::vector<PeerViewer>& viewers,
                std::map<std::string, Figures>& figures, const Options& options) {
    std::printf("\n### Device pixel ratio %d (%d rounds, warm)\n\n| measure |", ratio,
                options.rounds);
    for (const PeerViewer& viewer : viewers) {
        std::printf(" %s |", viewer.name.c_str());
    }
    std::printf(" falbrix / best poppler peer |\n|---|");
    // Runs one past the viewers for the ratio column; the measure column's separator is already
    // printed above.
    for (size_t column = 0; column <= viewers.size(); ++column) {
        std::printf("---|");
    }
    std::printf("\n");
    for (const std::string& measure : kMeasures) {
        std::printf("| %s |", measure.c_str());
        // 0 means no poppler peer has a figure yet. Lower is better in every row, so the smallest
        // median becomes the yardstick: 40 ms against a best of 80 ms prints 0.50.
        double best = 0;
        for (const PeerViewer& viewer : viewers) {
            const std::vector<double>& values = figures[viewer.name][measure];
            std::printf(" %s |", figure(values).c_str());
            if (viewer.poppler && viewer.name != "falbrix-viewer" && !values.empty()) {
                best = best == 0 ? median(values) : std::min(best, median(values));
            }
        }
        // The lookup adds an empty entry when falbrix-viewer was not among the chosen viewers, and
        // the last column is then a dash.
        const std::vector<double>& ours = figures["falbrix-viewer"][measure];
        if (best > 0 && !ours.empty()) {
            std::printf(" %.2f |\n", median(ours) / best);
        } else {
            std::printf(" — |\n");
        }
    }
    std::fflush(stdout);
}

// Splits at commas: "1,2" gives "1" and "2", and an empty text gives no items. An empty item
// between two commas is kept.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        items.push_back(item);
    }
    return items;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // Returns the part after "name=", or null when the argument is another option:
        // "--rounds=5" gives "5" for "--rounds". The pointer leads into argv itself, not into the
        // local string, so it stays valid.
        const auto value = [&](const char* name) -> const char* {
            const std::string prefix = std::string(name) + "=";
            return argument.rfind(prefix, 0) == 0 ? argv[index] + prefix.size() : nullptr;
        };
        if (const char* file = value("--file")) {
            options.file = file;
        } else if (const char* viewer = value("--falbrix-viewer")) {
            options.falbrixViewer = viewer;
        } else if (const char* word = value("--word")) {
            options.word = word;
        } else if (const char* rounds = value("--rounds")) {
            // atoi gives 0 for text that is no number, and max raises that to 1. At least one
            // round is therefore counted, and for pages the same limit keeps pageOn from dividing
            // by zero.
            options.rounds = std::max(1, std::atoi(rounds));
        } else if (const char* pages = value("--pages")) {
            options.pages = std::max(1, std::atoi(pages));
        } else if (const char* ratios = value("--ratios")) {
            options.ratios.clear();
            for (const std::string& ratio : splitList(ratios)) {
                options.ratios.push_back(std::max(1, std::atoi(ratio.c_str())));
            }
        } else if (const char* viewers = value("--viewers")) {
            options.viewers = splitList(viewers);
        } else if (const char* shots = value("--shots")) {
            options.shots = shots;
        } else {
            throw std::runtime_error("unknown option " + argument);
        }
    }
    if (!std::filesystem::is_regular_file(options.file)) {
        throw std::runtime_error(options.file + " is no file (bench/viewer/install-peers.sh "
                                                "installs the manual)");
    }
    return options;
}

// The viewers the options name (all without a list), set for the ratio.
std::vector<PeerViewer> chosenViewers(const Options& options, int ratio) {
    std::vector<PeerViewer> viewers;
    // The result keeps the order of peerViewers, not that of the list given, and a name that
    // matches no viewer is passed over silently.
    for (PeerViewer& viewer : peerViewers(options.falbrixViewer, ratio)) {
        if (options.viewers.empty() || std::find(options.viewers.begin(), options.viewers.end(),
                                                 viewer.name) != options.viewers.end()) {
            viewers.push_back(std::move(viewer));
        }
    }
    return viewers;
}

// Measures ratio by ratio, each on a screen of its own, and prints a table as soon as a ratio is
// finished. Paging, zooming and finding each get a fresh Session, so none of them profits from
// pages or matches another has already worked out.
void run(const Options& options) {
    char folderTemplate[] = "/tmp/falbrix-peer-bench-XXXXXX";
    const std::string work = mkdtemp(folderTemplate);
    const SessionBus bus;
    for (int ratio : options.ratios) {
        const std::vector<PeerViewer> viewers = chosenViewers(options, ratio);
        // The screen grows with the ratio, 900 by 1000 at 1 and 1800 by 2000 at 2, so the page
        // covers the same area in device-independent pixels.
        XDisplay display(900 * ratio, 1000 * ratio, work);
        std::map<std::string, Figures> figures;
        // Round 0 warms the file and the programs up and is not counted.
        for (int round = 0; round <= options.rounds; ++round) {
            for (size_t turn = 0; turn < viewers.size(); ++turn) {
                // Each round starts one viewer further on: with A, B and C, round 1 runs B, C, A
                // and round 2 runs C, A, B. Slow changes in the machine's state are thus spread
                // over the viewers.
                const PeerViewer& viewer =
                    viewers[(turn + static_cast<size_t>(round)) % viewers.size()];
                const std::string home = work + "/home-" + viewer.name;
                Figures measured;
                {
                    // The block ends the session before the next one clears and refills the same
                    // home folder.
                    Session session(viewer, options, ratio, display, home, bus);
                    pageOn(session, viewer, options, display, measured);
                }
                if (!viewer.zoomIn.empty()) {
                    Session session(viewer, options, ratio, display, home, bus);
                    zoom(session, viewer, display, measured);
                    // Saved once, in the first counted round, and after the figures are taken, so
                    // writing the picture is not part of any time.
                    if (!options.shots.empty() && round == 1) {
                        display.saveScreen(options.shots + "/" + viewer.name + "-zoom-" +
                                           std::to_string(ratio) + ".ppm");
                    }
                }
                {
                    Session session(viewer, options, ratio, display, home, bus);
                    find(session, viewer, options, display, measured);
                    if (!options.shots.empty() && round == 1) {
                        display.saveScreen(options.shots + "/" + viewer.name + "-find-" +
                                           std::to_string(ratio) + ".ppm");
                    }
                }
                // The figures of a turn are gathered apart in measured, so those of round 0 can be
                // dropped here as a whole.
                if (round > 0) {
                    for (auto& [measure, values] : measured) {
                        figures[viewer.name][measure].insert(figures[viewer.name][measure].end(),
                                                             values.begin(), values.end());
                    }
                }
                // Progress goes to stderr, which leaves only the tables on stdout.
                std::fprintf(stderr, "ratio %d round %d %s done\n", ratio, round,
                             viewer.name.c_str());
            }
        }
        printTable(ratio, viewers, figures, options);
    }
    std::filesystem::remove_all(work);
}

} // namespace
} // namespace falbrix::bench

// Reports a failure on stderr and returns 1. Catching the exception here also makes sure the stack
// is unwound, so the destructor of SessionBus runs and ends the daemon.
int main(int argc, char** argv) {
    try {
        falbrix::bench::run(falbrix::bench::parse(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "peer_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
