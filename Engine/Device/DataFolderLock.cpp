#include "Engine/Device/DataFolderLock.h"

#include "Engine/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace Engine {
namespace {

pid_t ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::string file = (folder / FileName).string();
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder without write access may still hold the file from an earlier run; a read-only
    // descriptor can hold the lock all the same.
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        const std::string pid = std::to_string(::getpid()) + "\n";
        const bool named = ::ftruncate(fd_, 0) == 0 &&
                           ::pwrite(fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        // Naming the holder is a courtesy; the lock holds without it.
        if (!named) Log::Warning("the data folder's lock cannot name its holder", file);
        return;
    }
    if (errno != EWOULDBLOCK) {
        error_ = std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::HeldByOther;
    // The holder writes its id right after taking the lock; started together, it may not have yet.
    for (int tries = 0; tries < 20 && !(holder_ = ReadHolder(fd_)); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_); // releases the lock
}

} // namespace Engine
