#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content {

// More values (numbers, texts, lists, objects) than any data file of the game holds by far; a file
// with more is refused as it is parsed, so a file of the size limit cannot fill the memory.
inline constexpr size_t kMaxDataValues = 100000;

// The data files under the data root (assets/), read whole. Each gives nullopt, after one error
// that names the file ("<what> <resource>: ..."), when the file is missing, not a regular file,
// unreadable, larger than the stores' size limit, or (for JSON) nested too deeply, holding more
// than kMaxDataValues values, or not JSON. The size and nesting are checked before anything is
// parsed.
std::optional<std::string> ReadDataText(std::string_view resource, std::string_view what);
std::optional<nlohmann::json> ReadDataJson(std::string_view resource, std::string_view what);

// The one line that reports a broken data file: "<what> <resource>: <problem>"; the same line is
// not repeated in a run (until the engine resets), when a second loader reads the same file.
void ReportDataProblem(std::string_view what, std::string_view resource, std::string_view problem);

}  // namespace content
