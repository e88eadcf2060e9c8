#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The largest file the stores, the local game services and the content loaders read or write.
// Far above anything the game saves; a larger file is refused before it is read.
inline constexpr size_t kMaxFileBytes = size_t{16} << 20;

// A whole file read into memory, or why not.
struct FileRead {
    enum class Status { Read, Missing, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string bytes;  // the whole file when Read
    std::string error;  // what went wrong when Unreadable or TooLarge

    bool Ok() const { return status == Status::Read; }
};

// Reads `file` whole. Only a regular file is read (a folder, a device or a pipe is Unreadable);
// a file above `limit` bytes is TooLarge and left unread. Nothing is logged: the caller knows
// what the file is for.
FileRead ReadFile(const std::filesystem::path& file, size_t limit = kMaxFileBytes);

// The outcome of a durable write: empty `error` on success.
struct WriteResult {
    std::string error;
    // The new content took the file's name (the last step, syncing the folder, may still fail).
    bool renamed = false;

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

// The steps of a durable write, in order. A crash between any two of them leaves either the old
// or the new content in `file` (or, before the first write, no file), plus `file.bak` holding the
// copy that was current before the write.
enum class WriteStep { WriteTemp, SyncTemp, Backup, Rename, SyncDir };

// Replaces `file` with `bytes` so that it is never half-written: writes and syncs `file.tmp`,
// keeps the current `file` as `file.bak`, renames the temp file over `file` and syncs the folder.
// The temp file is created afresh and never through a link; when anything other than a stale
// temp file of ours stands at its name, the write is refused. On failure `file` and `file.bak`
// are as they were, and the error says which step failed and why. Nothing is logged.
WriteResult WriteFileDurably(const std::filesystem::path& file, std::string_view bytes);

// Writes `bytes` to `file` in place (made, or emptied first; no temp file, no backup), for output
// that is not progress, such as a screenshot. Only a regular file or a new name is written:
// anything else at the name (a device, a pipe, a folder) is refused without waiting on it. Every
// write, the sync and the close are checked, and a file left half-written is removed. Empty on
// success, else what went wrong; nothing is logged.
std::string WriteFileInPlace(const std::filesystem::path& file, std::string_view bytes);

// Moves a damaged `file` aside under a name of its own ("<file>.corrupt", then ".corrupt.2", ...)
// so that no damaged file is ever deleted or overwritten. Logs the outcome; false when the file
// could not be moved, in which case the caller must not write over it.
bool KeepDamagedFile(const std::filesystem::path& file);

// `file` with `suffix` appended to its name ("prefs.json" + ".bak").
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

// Makes every later durable write stop dead right before `step`, as if the process died there,
// leaving the disk as it is at that point (the write fails). nullopt turns it off.
void SetWriteFaultForTesting(std::optional<WriteStep> step);

// Makes the data writes of every later durable write fail with the system error `err` (ENOSPC
// for a full disk), handled as a real failure: cleaned up, nothing changed. nullopt turns it off.
void SetWriteErrorForTesting(std::optional<int> err);

}  // namespace eng
