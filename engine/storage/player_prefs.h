#pragma once

#include <string>
#include <string_view>

namespace eng {

// The preferences store: int, float and string values by key in the data folder's "prefs.json".
// Every change is on disk before the call returns. A key read as another type than it was stored
// as, a stored value that does not fit the type, or a missing key, gives the default (all but the
// missing key with a warning).
//
// The setters return whether the change is on disk. A change that failed to write stays in memory
// for the rest of the run and goes out with the next write that succeeds; the first failure is
// logged. Most callers can ignore the result; those that must not lose progress check it.
class PlayerPrefs {
public:
    static bool SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int def = 0);
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float def = 0);
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string def = "");

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Everything is written as it changes; this only retries a write that failed.
    static bool Save();
    // Drops the in-memory copy; the next call reads the file again, as after a restart.
    static void Reset();
};

}  // namespace eng
