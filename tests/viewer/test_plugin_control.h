// What the test plug-in module records and how a test steers it: the module keeps one of these,
// reached with dlsym(falbrixTestPluginControl), and the test reads and sets it in-process.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

#include <string>
#include <vector>

struct TestPluginControl {
    // Filled by the module.
    std::vector<std::string> events; // "PlugInMain", "setup", ..., "drawn 2", "closing", "unload"
    FalbrixExtensionId extension = 0;
    FalbrixTable core = nullptr;
    FalbrixTable acroSupport = nullptr;
    FalbrixTable cos = nullptr;
    FalbrixTable pdModel = nullptr;
    FalbrixTable acroView = nullptr;
    FalbrixTable win = nullptr;
    FalbrixVersion winVersion = 0;
    FalbrixMenuItem item = nullptr;
    int pageDrawnCalls = 0;
    FalbrixDocument lastClosing = nullptr;

    // Set by the test: what the callbacks do.
    bool closeAllOnExecute = false;
    bool closeInPageDrawn = false;
    bool closeOthersWhenClosing = false;
    std::vector<FalbrixWordRange> highlightInPageDrawn; // ranges of the drawn page
    FalbrixColor highlightColor{kFalbrixColorSpaceRgb, 0, {0x10000, 0, 0, 0}};

    // Runs GoToPage with a page out of range inside an exception frame whose restore procedure
    // throws; answers whether the restore procedure ran and the error it saw.
    bool (*failInsideFrame)(FalbrixPageView pageView, int32_t* error) = nullptr;
};

extern "C" typedef TestPluginControl* (*TestPluginControlProc)();
#define FALBRIX_TEST_PLUGIN_CONTROL "falbrixTestPluginControl"
