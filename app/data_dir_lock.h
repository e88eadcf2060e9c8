#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Holds the data folder for one running copy of the game, so that two copies never write their
// own cached progress over each other's: a lock on the file "ovalteams.lock" in it, taken at start
// and given up (the file removed) at exit. The kernel drops the lock of a copy that dies, so the
// file a killed copy leaves behind is taken over.
class DataDirLock {
public:
    static constexpr const char* kFileName = "ovalteams.lock";

    // The lock on `dir`; nullopt and `why` (a reason that completes "the data folder DIR ...")
    // when another copy holds it or the lock file cannot be made.
    static std::optional<DataDirLock> Take(const std::filesystem::path& dir, std::string& why);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    DataDirLock& operator=(DataDirLock&&) = delete;
    ~DataDirLock();

private:
    DataDirLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}

    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace app
