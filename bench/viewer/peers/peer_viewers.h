// The viewers measured side by side: how each is started, set up as a user who knows it would
// set it up, and the keys that turn its pages, zoom it and find in it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace falbrix::bench {

struct Keystroke {
    unsigned long keysym;
    bool control = false;
};

struct PeerViewer {
    std::string name;
    std::vector<std::string> command; // the file goes after it
    // The variable that sets the device pixel ratio (empty: the viewer has none and sizes its
    // pages to the screen itself).
    std::string scaleVariable;
    // Settings written into the viewer's fresh home, by path below it.
    std::map<std::string, std::string> settings;
    Keystroke nextPage;
    // From the zoom it opens at to about four times that; none: not measured.
    std::vector<Keystroke> zoomIn;
    // Before and after the word looked for.
    std::vector<Keystroke> findOpen;
    std::vector<Keystroke> findSubmit;
    // Whether it counts every match (or stops at the first).
    bool countsAll = true;
    bool poppler = true;
};

// falbrix-viewer (the program at `falbrixViewer`), zathura, qpdfview, evince and mupdf, at a
// device pixel ratio.
std::vector<PeerViewer> peerViewers(const std::string& falbrixViewer, int ratio);

} // namespace falbrix::bench
