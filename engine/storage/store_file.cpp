#include "engine/storage/store_file.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/durable_file.h"

namespace eng::detail {
namespace {

constexpr int kVersion = 1;

// FNV-1a: enough to catch truncation and stray edits, which is all the check is for.
std::string Checksum(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return fmt::format("{:016x}", hash);
}

bool IsString(const nlohmann::json& doc, std::string_view key, std::string_view expected) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_string() && it->get_ref<const std::string&>() == expected;
}

// Empty when `doc` is a sound file of this store; else what is wrong with it.
std::string ProblemWith(const nlohmann::json& doc, std::string_view kind) {
    if (doc.is_discarded()) return "it is not valid JSON";
    if (!doc.is_object()) return "it is not a JSON object";
    if (!IsString(doc, "store", kind)) return fmt::format("it is not a {} file", kind);
    const auto version = doc.find("version");
    if (version == doc.end() || *version != kVersion) return "its version is unknown";
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "it has no values";
    if (!IsString(doc, "checksum", Checksum(values->dump()))) {
        return "its checksum does not match (truncated or altered)";
    }
    return {};
}

// The user's damaged file is never deleted: it is renamed so that it can still be looked at.
void MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = WithSuffix(file, ".corrupt");
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error(fmt::format("Cannot move {} aside: {}", file.string(), ec.message()));
    } else {
        Log::Error(fmt::format("Kept the damaged {} as {}", file.string(), aside.string()));
    }
}

}  // namespace

StoreFile::StoreFile(std::string kind, std::string file_name)
    : kind_(std::move(kind)), file_name_(std::move(file_name)) {}

std::filesystem::path StoreFile::Path() const {
    return Paths::DataDir() / file_name_;
}

StoreFile::Lookup StoreFile::Get(std::string_view key, std::string_view tag) {
    const nlohmann::json& values = Values();
    const auto entry = values.find(key);
    if (entry == values.end()) return {};
    const auto value = entry->find("value");
    if (value == entry->end() || !IsString(*entry, "type", tag)) return {nullptr, true};
    return {&*value, false};
}

bool StoreFile::Has(std::string_view key) {
    return Values().contains(key);
}

bool StoreFile::Put(std::string_view key, std::string_view tag, nlohmann::json value) {
    nlohmann::json entry = {{"type", tag}, {"value", std::move(value)}};
    try {
        // JSON holds only UTF-8 text; finding out now keeps a bad key or value out of the store.
        [[maybe_unused]] const std::string checked = nlohmann::json(key).dump() + entry.dump();
    } catch (const nlohmann::json::type_error& e) {
        Log::Error(fmt::format("Cannot store a value in {}: {}", Path().string(), e.what()));
        return false;
    }
    Values()[std::string(key)] = std::move(entry);
    return Persist();
}

bool StoreFile::Erase(std::string_view key) {
    if (Values().erase(std::string(key)) == 0) return true;
    return Persist();
}

bool StoreFile::Clear() {
    Values() = nlohmann::json::object();
    return Persist();
}

bool StoreFile::Flush() {
    Values();
    return !dirty_ || Persist();
}

std::optional<std::string> StoreFile::RawBytes() {
    Flush();
    return ReadFile(loaded_from_);
}

bool StoreFile::ReplaceRaw(std::string_view bytes) {
    // Loading first repairs a damaged current file, so the backup taken below is a good one.
    Values();
    std::string problem;
    std::optional<nlohmann::json> values = Parse(bytes, problem);
    if (!values) {
        Log::Error(
            fmt::format("Refused to replace {} with bytes that are not a {} file ({}); "
                        "kept the current file",
                        loaded_from_.string(), kind_, problem));
        return false;
    }
    if (!WriteFileDurably(loaded_from_, bytes)) return false;
    values_ = std::move(values);
    dirty_ = false;
    return true;
}

void StoreFile::Reset() {
    values_.reset();
    loaded_from_.clear();
    dirty_ = false;
}

nlohmann::json& StoreFile::Values() {
    // Keyed by path, so that a change of data folder never writes one folder's values into another.
    const std::filesystem::path file = Path();
    if (!values_ || file != loaded_from_) {
        loaded_from_ = file;
        dirty_ = false;
        values_ = LoadValues(file);
    }
    return *values_;
}

nlohmann::json StoreFile::LoadValues(const std::filesystem::path& file) {
    std::string problem;
    const std::optional<std::string> bytes = ReadFile(file);
    if (bytes) {
        if (std::optional<nlohmann::json> values = Parse(*bytes, problem))
            return std::move(*values);
        Log::Error(fmt::format("{} is damaged: {}", file.string(), problem));
    }
    const std::filesystem::path bak = WithSuffix(file, ".bak");
    const std::optional<std::string> backup = ReadFile(bak);
    std::optional<nlohmann::json> restored;
    if (backup) {
        restored = Parse(*backup, problem);
        if (!restored)
            Log::Error(fmt::format("The backup {} is damaged: {}", bak.string(), problem));
    }
    // Moved before rewriting, so that the rewrite does not make the damaged file the backup.
    if (bytes) MoveAside(file);
    if (!restored) return nlohmann::json::object();
    Log::Warning(fmt::format("Restored {} from {}", file.string(), bak.string()));
    dirty_ = !WriteFileDurably(file, *backup);
    return std::move(*restored);
}

std::optional<nlohmann::json> StoreFile::Parse(std::string_view bytes, std::string& problem) const {
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    problem = bytes.empty() ? "the file is empty" : ProblemWith(doc, kind_);
    if (!problem.empty()) return std::nullopt;
    return std::move(doc["values"]);
}

std::string StoreFile::Serialize(const nlohmann::json& values) const {
    const std::string body = values.dump();
    return fmt::format("{{\"store\":{},\"version\":{},\"checksum\":\"{}\",\"values\":{}}}\n",
                       nlohmann::json(kind_).dump(), kVersion, Checksum(body), body);
}

bool StoreFile::Persist() {
    dirty_ = !WriteFileDurably(loaded_from_, Serialize(*values_));
    return !dirty_;
}

}  // namespace eng::detail
