// A run's hold on a folder it writes into, the collection folder (its data set) or the settings
// folder (its collection list), so that two runs never write one at once: an exclusive flock(2)
// on the folder itself, which leaves no file behind and goes with the process however it ends.
// A second run refuses at once rather than wait for the first, which may index for minutes.
// Where the file system takes no such lock (some network file systems), the run goes on
// without one, as runs did before, and says so.
#pragma once

#include <filesystem>
#include <string>

namespace falbrix {

class FolderLock {
public:
    FolderLock() = default;
    // Takes the lock on folder. Throws std::runtime_error when another run holds it (saying that
    // a run is writing `what` there), or when the folder cannot be opened. Where the file system
    // cannot lock, nothing is held and whyNotHeld says so.
    FolderLock(const std::filesystem::path& folder, const std::string& what);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;

    bool isHeld() const { return m_descriptor >= 0; }
    // Why a lock the constructor asked for is not held, "" when it is (or was never asked for).
    const std::string& whyNotHeld() const { return m_whyNotHeld; }
    // When it was taken: what is older in the folder was left by a run that ended.
    std::filesystem::file_time_type since() const { return m_since; }

private:
    int m_descriptor = -1;
    std::filesystem::file_time_type m_since;
    std::string m_whyNotHeld;
};

} // namespace falbrix
