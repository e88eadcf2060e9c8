#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../temp_data_root.h"
#include "content/scenes/game_scenes.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/local_game_services.h"
#include "engine/testing/ui_driver.h"
#include "game/menus/main_menu.h"
#include "game/shell/player_info.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using Vrek::MainMenu;

constexpr const char* kMenuFile = "menus/main_menu.json";

// `count` copies of `entry`, as a JSON list.
std::string ListOf(const std::string& entry, size_t count) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i)
        list += (i == 0 ? "" : ",") + entry;
    return list + "]";
}

// The shipped data files, with a menu file of the test's own.
class DamagedMenuFileTest : public testing::TempDataRootTest {
protected:
    void SetUp() override {
        TempDataRootTest::SetUp();
        PlayerInfo::ResetState();
        UseShippedDataExcept("menus");
        fs::copy_file(ShippedDataRoot() / "menus/kit_menu.json",
                      DataDir().Path() / "menus/kit_menu.json");
    }

    fs::path MenuFile() const { return DataDir().Path() / kMenuFile; }

    std::string ShippedMenu() const {
        std::ifstream in(ShippedDataRoot() / kMenuFile);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The shipped menu with one list replaced by `list`.
    std::string ShippedMenuWith(const std::string& key, const std::string& list) const {
        nlohmann::json menu = nlohmann::json::parse(ShippedMenu());
        menu[key] = nlohmann::json::parse(list);
        return menu.dump();
    }

    // A clean engine and no menu file, for the next row of a table.
    void Restart() {
        eng::testing::ResetEngineForTest(DataDir());
        PlayerInfo::ResetState();
        fs::remove_all(MenuFile());
    }

    // The game as the executable starts it, from build index 0 to the main menu.
    bool Boot() {
        RegisterGameScenes();
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
        eng::SceneManager::LoadScene(0);
        return RunUntil([] { return eng::SceneManager::ActiveSceneName() == "MainMenu25"; },
                        20 * 60);
    }
};

// Each damaged menu file is one error naming what is wrong, and the game still starts to its menu:
// with nothing to offer when the file is refused whole, without the one list when a list is.
TEST_F(DamagedMenuFileTest, EachIsOneErrorAndTheGameStartsToItsMenu) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string error;
        bool keepsTeams;  // the rest of the file is still offered
    };
    const auto write = [](std::string text) {
        return [text = std::move(text)](const fs::path& file) { std::ofstream(file) << text; };
    };
    const std::string entry = R"({"name":"Cup","price":0,"unlocked":true})";
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& file) { fs::create_directory(file); },
         "is not a regular file", false},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "is not a regular file", false},
        {"missing", [](const fs::path&) {}, "Menu file menus/main_menu.json: not found", false},
        {"empty", write(""), "it is not valid JSON", false},
        {"a list, not an object", write("[1, 2]"), "it is not a JSON object", false},
        {"past the size limit", write(std::string((16 << 20) + 1, ' ')), "is larger than", false},
        {"a hundred thousand championships",
         write(ShippedMenuWith("superstockChampionships", ListOf(entry, 100000))),
         "it holds more than 100000 values", false},
        {"three hundred championships",
         write(ShippedMenuWith("derbyChampionships", ListOf(entry, 300))),
         "Menu file: 'derbyChampionships' lists 300 entries, more than 256; it is left out", true},
        {"a thousand teams",
         write(ShippedMenuWith("derbyTeams", ListOf(R"({"team":"Mustangs"})", 1000))),
         "'derbyTeams' lists 1000 entries", true},
        {"five hundred tracks",
         write(ShippedMenuWith(
             "tracks",
             ListOf(R"({"name":"Oval","scene":"Oval","trackFile":"tracks/oval.json"})", 500))),
         "'tracks' lists 500 entries", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(MenuFile());
        eng::Log::ClearCaptured();
        ASSERT_TRUE(Boot());
        RunFrames(30);
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, c.error));
        ASSERT_NE(MainMenu::instance.Get(), nullptr);
        EXPECT_EQ(MainMenu::instance->menuTeams.size(), c.keepsTeams ? 16u : 0u);
        // A player goes on to pick a race from what is there (an empty class refuses, and says so).
        for (const char* button :
             {"MainPanel/Buttons/QuickRace", "ChooseQuickClassPanel/Classes/Superstock",
              "TrackSelectPanel/Track/Next", "TrackSelectPanel/Track/Select"}) {
            EXPECT_TRUE(eng::testing::Click(std::string("MenuCanvas/") + button)) << button;
            RunFrames(10);
        }
        Restart();
    }
}

}  // namespace
}  // namespace content
