#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The steps of a durable write, in order. A crash between any two of them leaves either the old
// or the new content in `file` (or, before the first write, no file), plus `file.bak` holding the
// copy that was current before the write.
enum class WriteStep { WriteTemp, SyncTemp, Backup, Rename, SyncDir };

// Replaces `file` with `bytes` so that it is never half-written: writes and syncs `file.tmp`,
// keeps the current `file` as `file.bak`, renames the temp file over `file` and syncs the folder.
// Returns false with a logged error when any step fails.
bool WriteFileDurably(const std::filesystem::path& file, std::string_view bytes);

// The whole file; nullopt when it does not exist or cannot be read (the latter is logged).
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// `file` with `suffix` appended to its name ("prefs.json" + ".bak").
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

// Makes every later durable write stop dead right before `step`, as if the process died there,
// leaving the disk as it is at that point (the write returns false). nullopt turns it off.
void SetWriteFaultForTesting(std::optional<WriteStep> step);

}  // namespace eng
