/*
 * Keeps a store's typed entries in memory and mirrors them to a checksummed JSON file. Access goes
 * through Values(), which loads on first use or after the data folder changes, trying the file,
 * then its backup, then an empty object. Edits by key and retries funnel into Change, which alters
 * the values, checks that they can be serialized and writes the whole file. After a failed read
 * read_only_ blocks writing, while dirty_ marks values that are ahead of the disk until a later
 * write succeeds.
 */
#include "engine/storage/store_file.h"

#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/json_guard.h"
#include "engine/storage/pending_writes.h"

namespace eng::detail {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kVersion = 1;

// FNV-1a: enough to catch truncation and stray edits, which is all the check is for.
std::string Checksum(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Padded to 16 digits, so a hash with leading zeros still has a fixed width. Empty text gives
    // the starting value, cbf29ce484222325.
    return fmt::format("{:016x}", hash);
}

bool IsString(const json& doc, std::string_view key, std::string_view expected) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_string() && it->get_ref<const std::string&>() == expected;
}

// Parsed text is valid UTF-8, so this never replaces anything; it only rules out a throw.
std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Empty when `doc` is a sound file of this store; else what is wrong with it.
std::string ProblemWith(const json& doc, std::string_view kind) {
    // The order matters: a discarded or non-object document is turned away before any lookup by
    // key, and `values` is known to be an object before it is hashed.
    if (doc.is_discarded()) return "it is not valid JSON";
    if (!doc.is_object()) return "it is not a JSON object";
    if (!IsString(doc, "store", kind)) return fmt::format("it is not a {} file", kind);
    const auto version = doc.find("version");
    if (version == doc.end() || *version != kVersion) return "its version is unknown";
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "it has no values";
    // The hash is taken over a fresh compact dump of the parsed values, not over the file's own
    // bytes. Added whitespace therefore passes, while a changed number or key does not.
    if (!IsString(doc, "checksum", Checksum(Dump(*values)))) {
        return "its checksum does not match (truncated or altered)";
    }
    return {};
}

std::string Shortened(const json& value) {
    constexpr size_t kShown = 60;
    std::string text = Dump(value);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

}  // namespace

namespace {
std::vector<StoreFile*>& Registry() {
    // Local to the function, so it exists before the first store registers, even during static
    // initialization, and is destroyed after any static store that registered in it.
    static std::vector<StoreFile*> stores;
    return stores;
}
}  // namespace

StoreFile::StoreFile(std::string label, std::string kind, std::string file_name)
    : label_(std::move(label)), kind_(std::move(kind)), file_name_(std::move(file_name)) {
    Registry().push_back(this);
}

StoreFile::~StoreFile() {
    std::erase(Registry(), this);
}

// This is the live list, not a copy: creating or destroying a store while walking it invalidates
// the iteration.
const std::vector<StoreFile*>& StoreFile::All() {
    return Registry();
}

fs::path StoreFile::Path() const {
    return Paths::DataDir() / file_name_;
}

// The pointer leads into the in-memory copy, so use it before the next change, Reset or switch of
// data folder. An entry put as "int" and asked for as "float" gives a warning and null, with no
// conversion.
const json* StoreFile::Find(std::string_view key, std::string_view tag) {
    const json& values = Values();
    const auto entry = values.find(key);
    if (entry == values.end()) return nullptr;
    const auto value = entry->find("value");
    if (value == entry->end() || !IsString(*entry, "type", tag)) {
        Log::Warning(
            fmt::format("{}: \"{}\" was not saved as {}; loading the default", label_, key, tag));
        return nullptr;
    }
    return &*value;
}

void StoreFile::WarnUnfit(std::string_view key, std::string_view tag, const json& value) const {
    Log::Warning(fmt::format("{}: \"{}\" holds {}, which is not a valid {}; loading the default",
                             label_, key, Shortened(value), tag));
}

void StoreFile::RefuseRecord(std::string_view key, std::string_view problem) const {
    Log::Error(
        fmt::format("{}: refused to save \"{}\": the record holds {}", label_, key, problem));
}

bool StoreFile::Has(std::string_view key) {
    return Values().contains(key);
}

json StoreFile::Entry(std::string_view tag, json value) {
    return json{{"type", tag}, {"value", std::move(value)}};
}

bool StoreFile::Put(std::string_view key, std::string_view tag, json value) {
    return Change([&](json& values) { values[std::string(key)] = Entry(tag, std::move(value)); });
}

bool StoreFile::Erase(std::string_view key) {
    if (!Values().contains(key)) return true;
    return Change([&](json& values) { values.erase(std::string(key)); });
}

bool StoreFile::Clear() {
    return Change([](json& values) { values = json::object(); });
}

bool StoreFile::Flush() {
    // Loading comes first because it can itself set dirty_, when a restored backup could not be
    // written back.
    Values();
    return !dirty_ || Persist();
}

std::optional<std::string> StoreFile::RawBytes() {
    // Flush also loads the store, which sets loaded_from_ for the read below. If its write fails,
    // the bytes returned are those still on disk, without the pending change.
    Flush();
    FileRead file = ReadFile(loaded_from_);
    if (!file.Ok()) return std::nullopt;
    return std::move(file.bytes);
}

bool StoreFile::ReplaceRaw(std::string_view bytes) {
    // Loading first repairs a damaged current file, so the backup taken below is a good one.
    Values();
    json values;
    if (const std::string problem = Parse(bytes, values); !problem.empty()) {
        Log::Error(
            fmt::format("Refused to replace {} with bytes that are not a {} file ({}); "
                        "kept the current file",
                        loaded_from_.string(), kind_, problem));
        return false;
    }
    if (!read_only_.empty()) {
        Log::Error(fmt::format("Refused to replace {}: {}", loaded_from_.string(), read_only_));
        return false;
    }
    const WriteResult result = WriteFileDurably(loaded_from_, bytes);
    // Tested apart from Ok(): once the new file is in place, memory must match it even if the
    // write reports an error, or the next change would write the old values over it. An earlier
    // pending change is superseded, hence the cleared flag.
    if (result.renamed) {
        values_ = std::move(values);
        dirty_ = false;
    }
    if (!result.Ok()) Log::Error(result.error);
    return result.Ok();
}

// A pending change is dropped along with the copy, so call Flush first if it has to reach the
// disk.
void StoreFile::Reset() {
    values_.reset();
    loaded_from_.clear();
    dirty_ = false;
    read_only_.clear();
    failure_logged_ = false;
    last_failure_.clear();
}

json& StoreFile::Values() {
    // Keyed by path, so that a change of data folder never writes one folder's values into another.
    const fs::path file = Path();
    if (!values_ || file != loaded_from_) {
        // Must come before LoadValues, which sets read_only_ and dirty_ for the new file;
        // resetting afterwards would lose both.
        Reset();
        loaded_from_ = file;
        values_ = LoadValues(file);
    }
    return *values_;
}

// A sound file is returned without looking at the backup. If the file is truncated and the backup
// sound, the file is moved aside, the backup's bytes are written in its place and its values
// returned. If both are missing, the store starts empty and nothing is written.
json StoreFile::LoadValues(const fs::path& file) {
    const auto readOnly = [&](const std::string& why) {
        read_only_ = fmt::format(
            "{}; {} and its backup are left as they are and nothing is "
            "saved to them this run",
            why, file.filename().string());
        Log::Error(fmt::format("{}: {}", label_, read_only_));
    };
    const FileRead current = ReadFile(file);
    if (current.status == FileRead::Status::Unreadable) {
        readOnly(current.error);
        return json::object();
    }
    if (current.Ok()) {
        json values;
        const std::string problem = Parse(current.bytes, values);
        if (problem.empty()) return values;
        Log::Error(fmt::format("{} is damaged: {}", file.string(), problem));
    } else if (current.status == FileRead::Status::TooLarge) {
        Log::Error(fmt::format("{} is damaged: {}", file.string(), current.error));
    }

    const fs::path bak = WithSuffix(file, ".bak");
    const FileRead backup = ReadFile(bak);
    // This stops the load even when the main file is merely missing: starting empty here would
    // pass off entries that may still be in the backup as never saved.
    if (backup.status == FileRead::Status::Unreadable) {
        readOnly(backup.error);
        return json::object();
    }
    std::optional<json> restored;
    if (backup.Ok()) {
        json values;
        if (const std::string problem = Parse(backup.bytes, values); problem.empty()) {
            restored = std::move(values);
        } else {
            Log::Error(fmt::format("The backup {} is damaged: {}", bak.string(), problem));
        }
    } else if (backup.status == FileRead::Status::TooLarge) {
        Log::Error(fmt::format("The backup {} is damaged: {}", bak.string(), backup.error));
    }
    // Moved before rewriting, so that the rewrite does not make the damaged file the backup.
    const bool fileDamaged = current.status != FileRead::Status::Missing;
    // An unreadable backup has already returned above, so what remains is one that failed to parse
    // or was too large.
    const bool backupDamaged = backup.status != FileRead::Status::Missing && !restored;
    if ((fileDamaged && !KeepDamagedFile(file)) || (backupDamaged && !KeepDamagedFile(bak))) {
        readOnly("a damaged file could not be moved aside");
        // Restored values can still be read during this run, although nothing will be saved.
        return restored.value_or(json::object());
    }
    if (!restored) return json::object();
    Log::Warning(fmt::format("Restored {} from {}", file.string(), bak.string()));
    const WriteResult result = WriteFileDurably(file, backup.bytes);
    // If the restoring write fails, the values count as a pending change, and Flush writes them
    // out later.
    dirty_ = !result.Ok();
    if (!result.Ok()) Report(result.error);
    return std::move(*restored);
}

std::string StoreFile::Parse(std::string_view bytes, json& values) const {
    if (bytes.empty()) return "the file is empty";
    if (bytes.size() > kMaxFileBytes)
        return fmt::format("it is larger than {} bytes", kMaxFileBytes);
    if (std::string problem = JsonNestingProblem(bytes); !problem.empty()) return problem;
    // With exceptions off, bad syntax yields a discarded value, which ProblemWith tests first.
    // `values` is assigned only after every check has passed, so a caller's object is untouched on
    // failure.
    json doc = json::parse(bytes, nullptr, false);
    if (std::string problem = ProblemWith(doc, kind_); !problem.empty()) return problem;
    values = std::move(doc["values"]);
    return {};
}

std::string StoreFile::Serialize(const json& values, std::string& out) const {
    std::string body;
    try {
        // The strict dump throws on invalid UTF-8. Dump() would replace the bad bytes instead, and
        // altered text would be saved without notice.
        body = values.dump();
    } catch (const json::type_error& e) {
        return fmt::format("it holds text that is not UTF-8 ({})", e.what());
    }
    // The body is pasted in as text, so the checksum covers exactly what is written. Parse arrives
    // at the same text again because object keys are kept sorted and the dump is compact.
    out = fmt::format("{{\"store\":{},\"version\":{},\"checksum\":\"{}\",\"values\":{}}}\n",
                      json(kind_).dump(), kVersion, Checksum(body), body);
    // The limits are the ones Parse applies, measured on the whole file with its header, so a file
    // accepted here is not refused for size or nesting on the next load.
    if (out.size() > kMaxFileBytes) {
        return fmt::format("the file would grow past {} bytes", kMaxFileBytes);
    }
    if (!JsonNestingProblem(out).empty()) {
        return fmt::format("the values would nest deeper than {} levels", kMaxJsonDepth);
    }
    return {};
}

// Runs `change` once on the live values, then ends in one of three ways: refused and undone, kept
// in memory only, or written. Only the last returns true.
template <class F>
bool StoreFile::Change(F&& change) {
    json& values = Values();
    // A full copy, since `change` may touch any number of keys and a refusal has to undo them all.
    json before = values;
    change(values);
    std::string text;
    if (const std::string problem = Serialize(values, text); !problem.empty()) {
        values = std::move(before);
        Log::Error(fmt::format("{}: refused a change to {}: {}", label_,
                               loaded_from_.filename().string(), problem));
        return false;
    }
    // The edit stays visible to Find and Has for the rest of the run, but it is reported as
    // unsaved.
    if (!read_only_.empty()) {
        dirty_ = true;
        PendingWrites::Watch();
        return false;
    }
    const WriteResult result = WriteFileDurably(loaded_from_, text);
    // Each write holds all the values, so one success also carries out every change left over from
    // earlier failures.
    dirty_ = !result.Ok();
    if (!result.Ok()) return Report(result.error);
    if (failure_logged_) {
        Log::Info(fmt::format("{}: {} is saved again", label_, loaded_from_.filename().string()));
        failure_logged_ = false;
    }
    return true;
}

// A later change to the same key wins: storing "a" and then deleting it leaves no "a". Deleting an
// absent key does nothing.
bool StoreFile::ApplyBatch(const std::vector<StagedChange>& changes) {
    return Change([&](json& values) {
        for (const StagedChange& change : changes) {
            if (change.entry)
                values[change.key] = *change.entry;
            else
                values.erase(change.key);
        }
    });
}

// An empty change sends the current values through the same checks, write and failure reporting as
// a real one.
bool StoreFile::Persist() {
    return Change([](json&) {});
}

bool StoreFile::Report(const std::string& error) {
    // Updated on every failure, even when the log line below is suppressed, so LastFailure() gives
    // the newest reason.
    last_failure_ = error;
    PendingWrites::Watch();
    if (!failure_logged_) {
        Log::Error(fmt::format(
            "{} ({} keeps the change in memory and writes it again every {} s, at the next "
            "scene and at exit)",
            error, label_, PendingWrites::kRetrySeconds));
        failure_logged_ = true;
    }
    return false;
}

}  // namespace eng::detail
