#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The save file "SaveData.dxq" in the data folder: typed values by key. T is bool, int, int64_t,
// float, double, std::string, a record, or a std::vector of those. Every change is on disk before
// the call returns. A missing key, a key saved as another type, or a stored value that does not
// fit T (a number out of range, a fraction for an integer) loads as the default, all but the
// missing key with a warning.
//
// The built-in types are compiled in the store. A record is a struct with nlohmann to_json and
// from_json; its source includes "engine/storage/save_data_records.h" to save and load it, so
// this header stays free of the JSON library.
//
// Every mutating call returns whether the change is on disk. A change that failed to write stays
// in memory for the rest of the run and goes out with the next write that succeeds; the first
// failure is logged. Progress that must not be lost is saved with the result checked.
class SaveData {
public:
    template <class T>
    static bool Save(std::string_view key, const T& value);
    template <class T>
    static T Load(std::string_view key, const T& def = T{});
    // The value under `key`; nullopt when it is missing, or (with a warning) when it is saved as
    // another type or does not fit T. For callers that must tell a saved value from none.
    template <class T>
    static std::optional<T> TryLoad(std::string_view key);

    static bool Exists(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // The file exactly as on disk; empty when there is none or it cannot be read.
    static std::vector<uint8_t> ReadAllBytes();
    // Replaces the file with `bytes` and reloads it. Bytes that are not a valid save file are
    // refused (logged, false) and the current save is kept.
    static bool WriteAllBytes(std::span<const uint8_t> bytes);

    // Drops the in-memory copy; the next call reads the file again, as after a restart.
    static void Reset();
    static std::filesystem::path FilePath();
};

// The built-in types, each alone and as a list, compiled once in save_data.cpp.
#define OVT_SAVE_DATA_BUILTIN_TYPES(X) X(bool) X(int) X(int64_t) X(float) X(double) X(std::string)
#define OVT_SAVE_DATA_EXTERN(T)                                                                   \
    extern template bool SaveData::Save<T>(std::string_view, const T&);                           \
    extern template T SaveData::Load<T>(std::string_view, const T&);                              \
    extern template std::optional<T> SaveData::TryLoad<T>(std::string_view);                      \
    extern template bool SaveData::Save<std::vector<T>>(std::string_view, const std::vector<T>&); \
    extern template std::vector<T> SaveData::Load<std::vector<T>>(std::string_view,               \
                                                                  const std::vector<T>&);         \
    extern template std::optional<std::vector<T>> SaveData::TryLoad<std::vector<T>>(              \
        std::string_view);
OVT_SAVE_DATA_BUILTIN_TYPES(OVT_SAVE_DATA_EXTERN)
#undef OVT_SAVE_DATA_EXTERN

}  // namespace eng
