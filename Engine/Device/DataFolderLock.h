#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace Engine {

// One process at a time per data folder: a lock on a small file in the folder, held for the life
// of this object. The system releases it when the process ends, however it ends, so a crash
// leaves nothing to clean up. The holder writes its process id into the file, so a second process
// can name (and signal) the first.
class DataFolderLock {
public:
    static constexpr const char* FileName = "instance.lock";
    enum class State {
        Held,        // this process holds the folder
        HeldByOther, // another live process holds it
        Unavailable, // no lock can be taken here (a folder that cannot hold the file)
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // The holding process when HeldByOther; 0 when it has not written its id yet.
    pid_t Holder() const { return holder_; }
    // Why, when Unavailable.
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    pid_t holder_ = 0;
    std::string error_;
};

} // namespace Engine
