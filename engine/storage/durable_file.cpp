#include "engine/storage/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::optional<WriteStep>& Fault() {
    static std::optional<WriteStep> step;
    return step;
}

std::optional<int>& InjectedError() {
    static std::optional<int> err;
    return err;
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
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// What failed, with the errno it left, as the error of the write of `file`.
std::string Failure(const fs::path& file, std::string_view what, const fs::path& target = {}) {
    const int err = errno;
    const std::string on = target.empty() ? std::string() : fmt::format(" {}", target.string());
    return fmt::format("Cannot save {}: {}{} failed: {}", file.string(), what, on, ErrnoText(err));
}

std::string StopsBefore(WriteStep step, const fs::path& file) {
    if (Fault() != step) return {};
    return fmt::format("Write of {} interrupted on purpose (test fault)", file.string());
}

bool WriteAll(int fd, std::string_view bytes) {
    if (InjectedError() && !bytes.empty()) {
        errno = *InjectedError();
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A stale temp file (left by a write that was cut short) is ours to remove. Anything else at its
// name, a link above all, may have been planted to send the write elsewhere: it is refused.
std::string ClearTemp(const fs::path& tmp, const fs::path& file) {
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) != 0) {
        return errno == ENOENT ? std::string() : Failure(file, "checking", tmp);
    }
    if (!S_ISREG(st.st_mode)) {
        return fmt::format(
            "Cannot save {}: {} is in the way and is not a file of ours; it is left "
            "alone and nothing is written through it",
            file.string(), tmp.string());
    }
    if (::unlink(tmp.c_str()) != 0) return Failure(file, "removing the stale", tmp);
    return {};
}

// Creates `target` afresh (never through a link, never an existing file), writes all of
// `bytes`, syncs and closes it.
std::string WriteNewFile(const fs::path& target, std::string_view bytes, const fs::path& file,
                         bool stopBeforeSync) {
    if (std::string error = ClearTemp(target, file); !error.empty()) return error;
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.Valid()) return Failure(file, "creating", target);
    std::string error;
    if (!WriteAll(fd.Get(), bytes)) {
        error = Failure(file, "writing", target);
    } else if (stopBeforeSync) {
        return StopsBefore(WriteStep::SyncTemp, file);  // left as a crash would leave it
    } else if (::fsync(fd.Get()) != 0) {
        error = Failure(file, "syncing", target);
    } else if (!fd.Close()) {
        error = Failure(file, "closing", target);
    }
    if (!error.empty()) ::unlink(target.c_str());
    return error;
}

// The current file becomes the backup in one step: a hard link to it (or, where links are not
// supported, a synced copy of it) is made under a temp name and renamed over the old backup, so
// the backup is never empty or half-written. When this fails, the old backup stays.
std::string KeepBackup(const fs::path& file, const fs::path& bak) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        return errno == ENOENT ? std::string() : Failure(file, "checking", file);
    }
    const fs::path staged = WithSuffix(bak, ".tmp");
    if (std::string error = ClearTemp(staged, file); !error.empty()) return error;
    if (::link(file.c_str(), staged.c_str()) != 0) {
        const FileRead current = ReadFile(file);
        if (!current.Ok()) {
            return fmt::format("Cannot save {}: cannot keep it as {}: {}", file.string(),
                               bak.string(), current.error);
        }
        if (std::string error = WriteNewFile(staged, current.bytes, file, false); !error.empty())
            return error;
    }
    if (::rename(staged.c_str(), bak.c_str()) != 0) {
        std::string error = Failure(file, "renaming", staged);
        ::unlink(staged.c_str());
        return error;
    }
    return {};
}

std::string SyncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid() || ::fsync(fd.Get()) != 0) return Failure(file, "syncing", folder);
    return {};
}

// The steps after the temp file is written and synced. On a real failure the temp file is
// removed; on a test fault it stays, as a crash would leave it.
WriteResult FinishWrite(const fs::path& file, const fs::path& tmp) {
    WriteResult result;
    result.error = StopsBefore(WriteStep::Backup, file);
    if (result.Ok()) result.error = KeepBackup(file, WithSuffix(file, ".bak"));
    if (result.Ok()) result.error = StopsBefore(WriteStep::Rename, file);
    if (result.Ok() && ::rename(tmp.c_str(), file.c_str()) != 0) {
        result.error = Failure(file, "renaming", tmp);
    }
    if (!result.Ok()) {
        if (!Fault()) ::unlink(tmp.c_str());
        return result;
    }
    result.renamed = true;
    result.error = StopsBefore(WriteStep::SyncDir, file);
    if (result.Ok()) result.error = SyncFolder(file);
    return result;
}

fs::path FreeName(const fs::path& file) {
    for (int n = 1; n < 1000; ++n) {
        const fs::path name =
            WithSuffix(file, n == 1 ? std::string(".corrupt") : fmt::format(".corrupt.{}", n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
    return {};
}

}  // namespace

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

WriteResult WriteFileDurably(const fs::path& file, std::string_view bytes) {
    if (std::string fault = StopsBefore(WriteStep::WriteTemp, file); !fault.empty()) {
        return {std::move(fault)};
    }
    const fs::path tmp = WithSuffix(file, ".tmp");
    const bool stopBeforeSync = Fault() == WriteStep::SyncTemp;
    if (std::string error = WriteNewFile(tmp, bytes, file, stopBeforeSync); !error.empty()) {
        return {std::move(error)};
    }
    return FinishWrite(file, tmp);
}

std::string WriteFileInPlace(const fs::path& file, std::string_view bytes) {
    const auto failed = [&](std::string_view what) {
        return fmt::format("{} failed: {}", what, ErrnoText(errno));
    };
    constexpr std::string_view kNotAFile = "it is not a regular file";
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return std::string(kNotAFile);
    // Non-blocking, so that a pipe put at the name since cannot hang the game either.
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd.Valid()) return failed("opening");
    if (::fstat(fd.Get(), &st) != 0) return failed("checking");
    if (!S_ISREG(st.st_mode)) return std::string(kNotAFile);
    if (::ftruncate(fd.Get(), 0) != 0) return failed("emptying");
    std::string error;
    if (!WriteAll(fd.Get(), bytes)) {
        error = failed("writing");
    } else if (::fsync(fd.Get()) != 0) {
        error = failed("syncing");
    } else if (!fd.Close()) {
        error = failed("closing");
    }
    // Half a file is no use to anyone.
    if (!error.empty()) ::unlink(file.c_str());
    return error;
}

FileRead ReadFile(const fs::path& file, size_t limit) {
    FileRead out;
    // Non-blocking, so that a pipe planted at the name cannot hang the game.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT) return out;
        out.status = FileRead::Status::Unreadable;
        out.error = fmt::format("cannot open {}: {}", file.string(), ErrnoText(err));
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = FileRead::Status::Unreadable;
        out.error = fmt::format("{} is not a regular file", file.string());
        return out;
    }
    const auto tooLarge = [&] {
        out.status = FileRead::Status::TooLarge;
        out.bytes.clear();
        out.error = fmt::format("{} is larger than {} bytes", file.string(), limit);
        return out;
    };
    if (static_cast<uint64_t>(st.st_size) > limit) return tooLarge();
    out.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            out.status = FileRead::Status::Unreadable;
            out.bytes.clear();
            out.error = fmt::format("cannot read {}: {}", file.string(), ErrnoText(err));
            return out;
        }
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (out.bytes.size() + static_cast<size_t>(n) > limit) return tooLarge();
        out.bytes.append(buffer, static_cast<size_t>(n));
    }
    out.status = FileRead::Status::Read;
    return out;
}

bool KeepDamagedFile(const fs::path& file) {
    const fs::path aside = FreeName(file);
    std::error_code ec;
    if (aside.empty()) {
        ec = std::make_error_code(std::errc::file_exists);
    } else {
        fs::rename(file, aside, ec);
    }
    if (ec) {
        Log::Error(fmt::format("Cannot move the damaged {} aside: {}; it is left as it is",
                               file.string(), ec.message()));
        return false;
    }
    Log::Error(fmt::format("Kept the damaged {} as {}", file.string(), aside.string()));
    return true;
}

void SetWriteFaultForTesting(std::optional<WriteStep> step) {
    Fault() = step;
}

void SetWriteErrorForTesting(std::optional<int> err) {
    InjectedError() = err;
}

}  // namespace eng
