// A folder of its own for one test, removed with everything in it at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace falbrix::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to a file, creating the folders on the way; returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string makeFolder(const std::string& name) const;

private:
    std::string m_path;
};

// Writes bytes to a file, replacing it.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
// The names of the entries of a folder, in name order.
std::vector<std::string> entryNames(const std::string& folder);

} // namespace falbrix::testing
