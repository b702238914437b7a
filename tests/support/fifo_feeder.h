// A FIFO that feeds fixed bytes to whoever opens it for reading. A reader that should refuse a
// FIFO but waits on it then reads these bytes and fails its test, instead of hanging it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace falbrix::testing {

class FifoFeeder {
public:
    // Makes the FIFO at path (which must not exist) and starts feeding.
    FifoFeeder(std::string path, std::string bytes);
    ~FifoFeeder();
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    const std::string& path() const { return m_path; }
    // How many readers were fed.
    int readersFed() const { return m_readersFed; }

private:
    void feed();

    std::string m_path;
    std::string m_bytes;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readersFed{0};
    std::thread m_thread;
};

} // namespace falbrix::testing
