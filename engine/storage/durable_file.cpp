#include "engine/storage/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace eng {
namespace {

std::optional<WriteStep>& Fault() {
    static std::optional<WriteStep> step;
    return step;
}

// Closes the descriptor on every path out of a step.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closing can report a delayed write error, so a writer must look at its result.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Logs what failed with the errno it left; always false, so callers can return it.
bool Failed(const std::filesystem::path& file, std::string_view what,
            const std::filesystem::path& target = {}) {
    const int err = errno;
    const std::string on = target.empty() ? std::string() : fmt::format(" {}", target.string());
    Log::Error(
        fmt::format("Cannot save {}: {}{} failed: {}", file.string(), what, on, ErrnoText(err)));
    return false;
}

bool StopsBefore(WriteStep step, const std::filesystem::path& file) {
    if (Fault() != step) return false;
    Log::Error(fmt::format("Write of {} interrupted on purpose (test fault)", file.string()));
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// An open descriptor holding all of `bytes`, not yet synced; invalid (and logged) on failure.
UniqueFd WriteUnsynced(const std::filesystem::path& target, std::string_view bytes,
                       const std::filesystem::path& file) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        Failed(file, "creating", target);
    } else if (!WriteAll(fd.Get(), bytes)) {
        Failed(file, "writing", target);
        fd.Close();
    }
    return fd;
}

bool SyncAndClose(UniqueFd& fd, const std::filesystem::path& target,
                  const std::filesystem::path& file) {
    if (::fsync(fd.Get()) != 0) return Failed(file, "syncing", target);
    if (!fd.Close()) return Failed(file, "closing", target);
    return true;
}

// The current file becomes the backup. A hard link costs no copy; where links are not supported
// the bytes are copied and synced instead.
bool KeepBackup(const std::filesystem::path& file, const std::filesystem::path& bak) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    if (::unlink(bak.c_str()) != 0 && errno != ENOENT) return Failed(file, "removing", bak);
    if (::link(file.c_str(), bak.c_str()) == 0) return true;
    const std::optional<std::string> current = ReadFile(file);
    if (!current) return false;
    UniqueFd fd = WriteUnsynced(bak, *current, file);
    return fd.Valid() && SyncAndClose(fd, bak, file);
}

bool SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid() || ::fsync(fd.Get()) != 0) return Failed(file, "syncing", folder);
    return true;
}

// Every step after the temp file exists; on a real failure the temp file is removed, on a test
// fault it stays, as a crash would leave it.
bool FinishWrite(const std::filesystem::path& file, const std::filesystem::path& tmp,
                 UniqueFd& fd) {
    if (StopsBefore(WriteStep::SyncTemp, file)) return false;
    const bool done = SyncAndClose(fd, tmp, file) && !StopsBefore(WriteStep::Backup, file) &&
                      KeepBackup(file, WithSuffix(file, ".bak")) &&
                      !StopsBefore(WriteStep::Rename, file) &&
                      (::rename(tmp.c_str(), file.c_str()) == 0 || Failed(file, "renaming", tmp));
    if (!done && !Fault()) ::unlink(tmp.c_str());
    return done;
}

}  // namespace

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

bool WriteFileDurably(const std::filesystem::path& file, std::string_view bytes) {
    if (StopsBefore(WriteStep::WriteTemp, file)) return false;
    const std::filesystem::path tmp = WithSuffix(file, ".tmp");
    UniqueFd fd = WriteUnsynced(tmp, bytes, file);
    if (!fd.Valid()) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (!FinishWrite(file, tmp, fd)) return false;
    return !StopsBefore(WriteStep::SyncDir, file) && SyncFolder(file);
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        const int err = errno;
        if (err != ENOENT) {
            Log::Error(fmt::format("Cannot open {}: {}", file.string(), ErrnoText(err)));
        }
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            Log::Error(fmt::format("Cannot read {}: {}", file.string(), ErrnoText(err)));
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

void SetWriteFaultForTesting(std::optional<WriteStep> step) {
    Fault() = step;
}

}  // namespace eng
