#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/value_codec.h"

namespace eng::detail {

// One change of a batch: the typed entry to store under `key`, or none to delete the key.
struct StagedChange {
    std::string key;
    std::optional<nlohmann::json> entry;
};

// One store's file in the data folder and its in-memory copy: typed entries by key, loaded on
// first use, written through durably on every change, recovered from the backup when damaged.
// On disk: {"store":<kind>,"version":1,"checksum":<of values>,"values":{key:{"type","value"}}}.
//
// A file that cannot be read (a read error, no permission) is never taken for a missing one: the
// store then leaves the file and its backup alone for the rest of the run and saves nothing.
class StoreFile {
public:
    // `label` names the store in the log ("SaveData"), `kind` in the file ("save").
    StoreFile(std::string label, std::string kind, std::string file_name);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Every store of the run, for the retry of failed writes (engine/storage/pending_writes.h).
    static const std::vector<StoreFile*>& All();
    // A change is in memory only: its write failed, or the file could not be read at load.
    bool Pending() const { return dirty_; }
    const std::string& Label() const { return label_; }
    // Why the pending change is not on disk.
    const std::string& LastFailure() const {
        return read_only_.empty() ? last_failure_ : read_only_;
    }

    std::filesystem::path Path() const;

    // The value under `key` when it was stored with `tag`; null when the key is missing, or (with
    // a warning naming the key) when it was stored as another type.
    const nlohmann::json* Find(std::string_view key, std::string_view tag);
    // Logs that the value under `key` does not fit the asked type and the default is used.
    void WarnUnfit(std::string_view key, std::string_view tag, const nlohmann::json& value) const;
    void RefuseRecord(std::string_view key, std::string_view problem) const;
    bool Has(std::string_view key);

    // Each returns false when the change is not on disk. A change that can never be written (text
    // that is not UTF-8, a file past the size or nesting limit) is refused and undone; one that
    // failed to write stays in memory and goes out with the next successful write. The first
    // failure is logged with its reason; the ones after it, until a write succeeds, are not.
    bool Put(std::string_view key, std::string_view tag, nlohmann::json value);
    bool Erase(std::string_view key);
    bool Clear();
    // Every change of a batch, in order, in one write: all of them are on disk or none is. A
    // change the file cannot take refuses the whole batch; a failed write keeps the whole batch
    // in memory for the next write that succeeds, as for a single change.
    bool ApplyBatch(const std::vector<StagedChange>& changes);
    // The typed entry that Put would store.
    static nlohmann::json Entry(std::string_view tag, nlohmann::json value);
    // Writes the file again when an earlier write failed; true when nothing is left unwritten.
    bool Flush();

    // The file as on disk, after any repair on load; nullopt when there is none.
    std::optional<std::string> RawBytes();
    // Replaces the file with `bytes` when they are a valid file of this store; otherwise logs an
    // error and keeps the current file and contents.
    bool ReplaceRaw(std::string_view bytes);

    // Forgets the in-memory copy; the next call reads the file again.
    void Reset();

    // Why the bytes are not a sound file of this store (empty when they are); `values` gets the
    // stored values when they are. Size and nesting are checked before anything is parsed.
    std::string Parse(std::string_view bytes, nlohmann::json& values) const;
    // The whole file for `values` into `out`; else why it cannot be written (not UTF-8, past the
    // size or nesting limit).
    std::string Serialize(const nlohmann::json& values, std::string& out) const;

private:
    nlohmann::json& Values();
    nlohmann::json LoadValues(const std::filesystem::path& file);
    // Applies `change` to the values and writes them.
    template <class F>
    bool Change(F&& change);
    bool Persist();
    // Logs the first failure of a run of failed writes; always false.
    bool Report(const std::string& error);

    std::string label_;
    std::string kind_;
    std::string file_name_;
    std::filesystem::path loaded_from_;
    std::optional<nlohmann::json> values_;
    bool dirty_ = false;
    // Set when the file or its backup could not be read: nothing is written this run.
    std::string read_only_;
    bool failure_logged_ = false;
    std::string last_failure_;
};

// The value under `key` as a T; nullopt when it is missing, or (with a warning) when it is
// stored as another type or does not fit a T.
template <class T>
std::optional<T> TryLoadAs(StoreFile& store, std::string_view key) {
    const std::string tag = TagOf<T>();
    const nlohmann::json* value = store.Find(key, tag);
    if (value == nullptr) return std::nullopt;
    std::optional<T> decoded = Decode<T>(*value);
    if (!decoded) store.WarnUnfit(key, tag, *value);
    return decoded;
}

template <class T>
T LoadAs(StoreFile& store, std::string_view key, T def) {
    std::optional<T> value = TryLoadAs<T>(store, key);
    return value ? std::move(*value) : std::move(def);
}

// `value` as the store keeps it in `out`; else why it cannot be saved (what could not be loaded
// again is not saved).
template <class T>
std::string EncodeForStore(const T& value, nlohmann::json& out) {
    out = Encode(value);
    if constexpr (HoldsRecord<T>()) return RecordNumbersProblem(out);
    return {};
}

template <class T>
bool StoreAs(StoreFile& store, std::string_view key, const T& value) {
    nlohmann::json encoded;
    if (const std::string problem = EncodeForStore(value, encoded); !problem.empty()) {
        store.RefuseRecord(key, problem);
        return false;
    }
    return store.Put(key, TagOf<T>(), std::move(encoded));
}

}  // namespace eng::detail
