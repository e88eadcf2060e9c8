#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::detail {

// One store's file in the data folder and its in-memory copy: typed entries by key, loaded on
// first use, written through durably on every change, recovered from the backup when damaged.
// On disk: {"store":<kind>,"version":1,"checksum":<of values>,"values":{key:{"type","value"}}}.
class StoreFile {
public:
    StoreFile(std::string kind, std::string file_name);

    std::filesystem::path Path() const;

    struct Lookup {
        const nlohmann::json* value = nullptr;  // set when the key holds the asked type
        bool wrong_type = false;                // the key exists with another type
    };
    Lookup Get(std::string_view key, std::string_view tag);
    bool Has(std::string_view key);

    // Each returns false, with a logged error, when the change could not be written; the change
    // stays in memory and is written with the next successful write.
    bool Put(std::string_view key, std::string_view tag, nlohmann::json value);
    bool Erase(std::string_view key);
    bool Clear();
    // Writes the file again when an earlier write failed.
    bool Flush();

    // The file as on disk, after any repair on load; nullopt when there is none.
    std::optional<std::string> RawBytes();
    // Replaces the file with `bytes` when they are a valid file of this store; otherwise logs an
    // error and keeps the current file and contents.
    bool ReplaceRaw(std::string_view bytes);

    // Forgets the in-memory copy; the next call reads the file again.
    void Reset();

private:
    nlohmann::json& Values();
    nlohmann::json LoadValues(const std::filesystem::path& file);
    std::optional<nlohmann::json> Parse(std::string_view bytes, std::string& problem) const;
    std::string Serialize(const nlohmann::json& values) const;
    bool Persist();

    std::string kind_;
    std::string file_name_;
    std::filesystem::path loaded_from_;
    std::optional<nlohmann::json> values_;
    bool dirty_ = false;
};

}  // namespace eng::detail
