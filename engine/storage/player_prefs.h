#pragma once

#include <string>
#include <string_view>

namespace eng {

// The preferences store: int, float and string values by key in the data folder's "prefs.json".
// Every change is on disk before the call returns. A key read as another type than it was stored
// as, or a missing key, gives the default.
class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int def = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float def = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string def = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Everything is written as it changes; this only retries a write that failed.
    static void Save();
    // Drops the in-memory copy; the next call reads the file again, as after a restart.
    static void Reset();
};

}  // namespace eng
