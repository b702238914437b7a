/*
 * Turns the arguments of falbrix-index into a CommandLine, or throws std::invalid_argument with a
 * message that names the problem. One pass from left to right collects options and folders, and an
 * option with a value moves the shared index past it. Rules about the combination wait until the
 * pass is over, so options and folder may come in any order.
 */
#include "tools/index/command_line.h"

#include <stdexcept>

namespace falbrix {

// The range "1 to 64" is plain text here, while jobsOf checks against kMostJobs: change both
// together.
const char* const kUsage =
    "usage: falbrix-index SOURCE-FOLDER [--name NAME] [--title TITLE] [--settings DIR]\n"
    "                     [--keywords] [--keep-going] [--jobs N]\n"
    "       falbrix-index --check COLLECTION-FOLDER\n"
    "\n"
    "Indexes every PDF file below SOURCE-FOLDER into SOURCE-FOLDER/data; first-level\n"
    "sub-folders become the collection's groups.\n"
    "  --name NAME      the collection's name in the settings (default: the folder's name)\n"
    "  --title TITLE    the heading above the collection's contents (default: NAME)\n"
    "  --settings DIR   add or update the collection in DIR/Falbrix2.ini\n"
    "  --keywords       a keyword register from the outline for PDF files without a keyword\n"
    "                   file (NAME.keywords beside NAME.pdf)\n"
    "  --keep-going     write the data set even when some files must be left out\n"
    "  --jobs N         read the pages with N threads (1 to 64; default: one per core, at\n"
    "                   most 4)\n"
    "  --check          validate the data set of COLLECTION-FOLDER and name each fault\n";

namespace {

// Moves i onto the value, so the caller's loop goes on behind it: with "--name Maps dir", i goes
// from 0 to 1 and the loop continues at "dir". The value is taken as it stands, even if it begins
// with dashes.
std::string valueOf(const std::vector<std::string>& arguments, size_t& i) {
    if (i + 1 >= arguments.size()) {
        throw std::invalid_argument(arguments[i] + " needs a value");
    }
    return arguments[++i];
}

unsigned jobsOf(const std::string& value) {
    // Checked before std::stoul, which would accept "+4" or "4x" and throw its own error on a huge
    // number. Two digits suffice while kMostJobs is below 100.
    const bool digits = !value.empty() && value.size() <= 2 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    // Anything malformed becomes 0 and so fails the range check below with the same message.
    const unsigned jobs = digits ? static_cast<unsigned>(std::stoul(value)) : 0;
    if (jobs < 1 || jobs > kMostJobs) {
        throw std::invalid_argument("--jobs takes a number of threads from 1 to " +
                                    std::to_string(kMostJobs) + ", not \"" + value + "\"");
    }
    return jobs;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool check = false;
    std::vector<std::string> folders;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Ends the parsing at once: later arguments go unchecked, but a bad one before it has
            // already thrown.
            return CommandLine{};
        } else if (argument == "--check") {
            check = true;
        } else if (argument == "--name") {
            line.name = valueOf(arguments, i);
        } else if (argument == "--title") {
            line.title = valueOf(arguments, i);
        } else if (argument == "--settings") {
            line.settingsFolder = valueOf(arguments, i);
        } else if (argument == "--keywords") {
            line.outlineKeywords = true;
        } else if (argument == "--keep-going") {
            line.keepGoing = true;
        } else if (argument == "--jobs") {
            line.jobs = jobsOf(valueOf(arguments, i));
        } else if (argument.rfind("--", 0) == 0) {
            // Only a leading "--" marks an option, so "-x" counts as a folder.
            throw std::invalid_argument("unknown option " + argument);
        } else {
            folders.push_back(argument);
        }
    }
    if (folders.size() != 1) {
        throw std::invalid_argument(folders.empty() ? "no folder given"
                                                    : "more than one folder given");
    }
    line.folder = folders.front();
    if (check && (line.name || line.title || line.settingsFolder || line.outlineKeywords ||
                  line.keepGoing || line.jobs)) {
        throw std::invalid_argument("--check takes only the collection folder");
    }
    line.mode = check ? CommandLine::Mode::Check : CommandLine::Mode::Index;
    return line;
}

} // namespace falbrix
