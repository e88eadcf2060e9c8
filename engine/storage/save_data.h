#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/value_codec.h"

namespace eng {
namespace detail {

// The untyped core of the save file, behind the typed API of SaveData.
void SaveValue(std::string_view key, std::string_view tag, nlohmann::json value);
// The value under `key` when it was saved with `tag`; null when the key is missing, or (with a
// warning) when it was saved as another type.
const nlohmann::json* FindValue(std::string_view key, std::string_view tag);
void WarnWrongType(std::string_view key, std::string_view tag);

}  // namespace detail

// The save file "SaveData.dxq" in the data folder: typed values by key. T is bool, int, int64_t,
// float, double, std::string, a record with nlohmann to_json/from_json, or a std::vector of
// those. Every change is on disk before the call returns. A missing key, or a key saved as another
// type, loads as the default.
class SaveData {
public:
    template <class T>
    static void Save(std::string_view key, const T& value) {
        detail::SaveValue(key, detail::TagOf<T>(), detail::Encode(value));
    }

    template <class T>
    static T Load(std::string_view key, const T& def = T{}) {
        const std::string tag = detail::TagOf<T>();
        const nlohmann::json* value = detail::FindValue(key, tag);
        if (value == nullptr) return def;
        std::optional<T> decoded = detail::Decode<T>(*value);
        if (!decoded) {
            detail::WarnWrongType(key, tag);
            return def;
        }
        return std::move(*decoded);
    }

    static bool Exists(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The file exactly as on disk; empty when there is none.
    static std::vector<uint8_t> ReadAllBytes();
    // Replaces the file with `bytes` and reloads it. Bytes that are not a valid save file are
    // refused (logged, false) and the current save is kept.
    static bool WriteAllBytes(std::span<const uint8_t> bytes);

    // Drops the in-memory copy; the next call reads the file again, as after a restart.
    static void Reset();
    static std::filesystem::path FilePath();
};

}  // namespace eng
