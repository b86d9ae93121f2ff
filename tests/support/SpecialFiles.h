// SPDX-License-Identifier: GPL-2.0-or-later
// Files that are hard to write or that block: a file-size limit that cuts a write short as a full
// disk does, and a watchdog that frees a call blocked opening a FIFO, so that a test fails rather
// than hangs. POSIX only, no Qt.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

// While it lives, this process may not write past `bytes` into any file: a write crossing it is
// cut short there (the kernel's answer to a full disk), and one starting beyond fails with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit lowered = before;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signalBefore);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    void (*signalBefore)(int) = nullptr;
};

// Opens both ends of the FIFO at `path` if it is still alive after the deadline: whatever waits
// to open the FIFO then returns. Fired() says whether it had to.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(std::string path,
                          std::chrono::milliseconds deadline = std::chrono::seconds(5))
        : thread([this, path = std::move(path), deadline] {
              std::unique_lock lock(mutex);
              if (!wake.wait_for(lock, deadline, [this] { return ending; })) {
                  fired = true;
                  descriptor = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
              }
          })
    {}
    ~FifoWatchdog()
    {
        {
            const std::lock_guard lock(mutex);
            ending = true;
        }
        wake.notify_one();
        thread.join();
        if (descriptor >= 0)
            close(descriptor);
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool Fired() const { return fired; }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool ending = false;
    std::atomic<bool> fired{false};
    int descriptor = -1;
    std::thread thread; // last: it starts once the members above exist
};
