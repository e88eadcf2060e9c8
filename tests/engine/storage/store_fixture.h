#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data_records.h"
#include "engine/testing/temp_dir.h"

namespace eng::storage_test {

// Each test gets its own data folder, empty caches and a captured log.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataDir(dir_.Path());
        Restart();
        Log::SetEcho(false);
        Log::ClearCaptured();
        Log::StartCapture();
    }
    void TearDown() override {
        SetWriteFaultForTesting(std::nullopt);
        Restart();
        Log::StopCapture();
        Log::ClearCaptured();
        Log::SetEcho(true);
    }
    // What a restart of the game does to the stores: the next call reads the files again.
    static void Restart() {
        PlayerPrefs::Reset();
        SaveData::Reset();
    }

    testing::TempDir dir_;
};

// The common surface of the two stores, so that durability and recovery run on both.
struct StoreOps {
    std::string name;
    std::function<bool(std::string_view, int)> set_int;
    std::function<int(std::string_view)> get_int;  // -1 when missing
    std::function<bool(std::string_view, const std::string&)> set_string;
    std::function<std::string(std::string_view)> get_string;  // "" when missing
    std::function<bool(std::string_view)> has;
    std::function<bool(std::string_view)> remove;
    std::function<bool()> remove_all;
    std::function<std::filesystem::path()> file;
};

inline StoreOps PrefsOps() {
    return {"prefs",
            [](std::string_view k, int v) { return PlayerPrefs::SetInt(k, v); },
            [](std::string_view k) { return PlayerPrefs::GetInt(k, -1); },
            [](std::string_view k, const std::string& v) { return PlayerPrefs::SetString(k, v); },
            [](std::string_view k) { return PlayerPrefs::GetString(k); },
            [](std::string_view k) { return PlayerPrefs::HasKey(k); },
            [](std::string_view k) { return PlayerPrefs::DeleteKey(k); },
            [] { return PlayerPrefs::DeleteAll(); },
            [] { return Paths::DataDir() / "prefs.json"; }};
}

inline StoreOps SaveOps() {
    return {"save",
            [](std::string_view k, int v) { return SaveData::Save(k, v); },
            [](std::string_view k) { return SaveData::Load(k, -1); },
            [](std::string_view k, const std::string& v) { return SaveData::Save(k, v); },
            [](std::string_view k) { return SaveData::Load<std::string>(k); },
            [](std::string_view k) { return SaveData::Exists(k); },
            [](std::string_view k) { return SaveData::DeleteKey(k); },
            [] { return SaveData::DeleteAll(); },
            [] { return SaveData::FilePath(); }};
}

inline std::string Slurp(const std::filesystem::path& file) {
    const FileRead read = ReadFile(file);
    return read.Ok() ? read.bytes : "<missing>";
}

// How many errors mention `fragment`.
inline int ErrorsMentioning(std::string_view fragment) {
    int n = 0;
    for (const LogEntry& entry : Log::Captured())
        n += entry.level == LogLevel::Error && entry.text.find(fragment) != std::string::npos;
    return n;
}

// Writes in place, leaving the backup alone, as a damaged disk or a stray edit would.
inline void Overwrite(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace eng::storage_test
