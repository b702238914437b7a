#include "bench/viewer/peers/peer_viewers.h"

#include <X11/keysym.h>

namespace falbrix::bench {

namespace {
std::vector<Keystroke> repeated(Keystroke keystroke, int times) {
    return std::vector<Keystroke>(static_cast<size_t>(times), keystroke);
}

std::vector<Keystroke> typed(const std::string& text) {
    std::vector<Keystroke> keys;
    for (const char character : text) {
        keys.push_back({static_cast<unsigned char>(character)});
    }
    return keys;
}
} // namespace

std::vector<PeerViewer> peerViewers(const std::string& falbrixViewer, int ratio) {
    std::vector<PeerViewer> viewers;
    // Opens fitting the page's width; each Ctrl++ zooms by 1.25.
    viewers.push_back({"falbrix-viewer",
                       {falbrixViewer},
                       "QT_SCALE_FACTOR",
                       {},
                       {XK_Next},
                       repeated({XK_plus, true}, 6),
                       {{XK_f, true}},
                       {},
                       true,
                       true});
    // Opening at the page's width as the others do; "400=" zooms to 400 % in one command. Its
    // percentages count the screen's pixels: at ratio 2, 400 % is what the others call 200 %.
    viewers.push_back({"zathura",
                       {"zathura"},
                       "GDK_SCALE",
                       {{".config/zathura/zathurarc", "set adjust-open width\n"}},
                       {XK_J},
                       typed(std::to_string(400 * ratio) + "="),
                       {{XK_slash}},
                       {{XK_Return}},
                       true,
                       true});
    // Opens at 100 %; each Ctrl+Up zooms by 1.1.
    viewers.push_back({"qpdfview",
                       {"qpdfview"},
                       "QT_SCALE_FACTOR",
                       {},
                       {XK_space},
                       repeated({XK_Up, true}, 14),
                       {{XK_f, true}},
                       {{XK_Return}},
                       true,
                       true});
    // Opens at 100 %; each Ctrl++ zooms by 1.2.
    viewers.push_back({"evince",
                       {"evince"},
                       "GDK_SCALE",
                       {},
                       {XK_n},
                       repeated({XK_plus, true}, 8),
                       {{XK_f, true}},
                       {},
                       true,
                       true});
    // Sizes its first page to the screen. Its zoom is not measured: it resizes its window to
    // the page zoomed, past the screen, and what the screen shows of it says nothing.
    viewers.push_back(
        {"mupdf", {"mupdf"}, "", {}, {XK_Next}, {}, {{XK_slash}}, {{XK_Return}}, false, false});
    return viewers;
}

} // namespace falbrix::bench
