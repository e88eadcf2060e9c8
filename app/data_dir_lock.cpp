#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace app {
namespace {

// The process id the holder wrote into the file ("" when it wrote none).
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid;
}

// Whether `fd` is still the file at `file`: a copy that stops removes the file while it holds the
// lock, so a lock taken on the old file between its open and its removal is worth nothing.
bool StillAt(int fd, const std::filesystem::path& file) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::optional<DataDirLock> DataDirLock::Take(const std::filesystem::path& dir, std::string& why) {
    const std::filesystem::path file = dir / kFileName;
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = std::string("cannot hold its lock file: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            const std::string holder = HolderOf(fd);
            ::close(fd);
            if (err == EWOULDBLOCK) {
                why = "is in use by another copy of the game" +
                      (holder.empty() ? std::string() : " (process " + holder + ")") +
                      "; close it first, or give this one another --data-dir";
                return std::nullopt;
            }
            // A folder that cannot be locked at all (some network shares) still plays.
            eng::Log::Warning("Cannot lock the data folder (" + std::string(std::strerror(err)) +
                              "); a second copy of the game on it would not be refused");
            return DataDirLock({}, -1);
        }
        if (!StillAt(fd, file)) {
            ::close(fd);
            continue;
        }
        if (const std::string earlier = HolderOf(fd); !earlier.empty()) {
            eng::Log::Info(
                "Took over the data folder from a copy of the game that did not stop "
                "cleanly (process " +
                earlier + ")");
        }
        // For the message a second copy gives; the lock itself holds even when this cannot be
        // written (a full disk).
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            eng::Log::Warning("Cannot write the lock file " + file.string() + ": " +
                              std::strerror(errno));
        }
        return DataDirLock(file, fd);
    }
    why = "cannot hold its lock file: it keeps being replaced";
    return std::nullopt;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : file_(std::move(other.file_)), fd_(std::exchange(other.fd_, -1)) {}

DataDirLock::~DataDirLock() {
    if (fd_ < 0) return;
    // Removed while still held, so that no copy ever holds a file that is no longer there.
    ::unlink(file_.c_str());
    ::close(fd_);
}

}  // namespace app
