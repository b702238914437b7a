// What falbrix-index was asked to do.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace falbrix {

struct CommandLine {
    enum class Mode { Index, Check, Help };
    Mode mode = Mode::Help;
    std::string folder;                        // the source folder, or the collection to check
    std::optional<std::string> name;           // the collection's section in Falbrix2.ini
    std::optional<std::string> title;          // the root heading
    std::optional<std::string> settingsFolder; // where Falbrix2.ini is
    bool outlineKeywords = false;
    bool keepGoing = false;
    std::optional<unsigned> jobs; // threads that read pages
};

// The most threads --jobs may ask for.
inline constexpr unsigned kMostJobs = 64;

// Throws std::invalid_argument with a message for the user.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

} // namespace falbrix
