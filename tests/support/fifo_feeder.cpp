#include "tests/support/fifo_feeder.h"

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix::testing {

FifoFeeder::FifoFeeder(std::string path, std::string bytes)
    : m_path(std::move(path)), m_bytes(std::move(bytes)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO " + m_path);
    }
    m_thread = std::thread([this] { feed(); });
}

FifoFeeder::~FifoFeeder() {
    m_stop = true;
    m_thread.join();
}

void FifoFeeder::feed() {
    while (!m_stop) {
        // Opening for writing without waiting succeeds only while somebody has it open for
        // reading.
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const ssize_t written = ::write(fd, m_bytes.data(), m_bytes.size());
        (void)written; // a reader that left early is fed no more
        ::close(fd);
        ++m_readersFed;
    }
}

} // namespace falbrix::testing
