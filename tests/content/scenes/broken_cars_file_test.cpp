#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../temp_data_root.h"
#include "content/scenes/game_scenes.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/local_game_services.h"
#include "game/shell/player_info.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// The shipped data files with a cars file of the test's own.
class BrokenCarsFileTest : public testing::TempDataRootTest {
protected:
    void SetUp() override {
        TempDataRootTest::SetUp();
        PlayerInfo::ResetState();
        UseShippedDataExcept("cars");
    }
};

// Without its cars no race can be run: the one error names the cars file, no track scene is
// offered (so a race asked for on the command line is refused), and a bare start still reaches
// the main menu.
TEST_F(BrokenCarsFileTest, IsOneErrorAndNoRaceSceneIsOffered) {
    struct Case {
        const char* what;
        const char* text;  // null: no cars file
        const char* error;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "Cars file cars/cars.json: not found"},
        {"not JSON", "{\"cars\": [", "Cars file cars/cars.json: it is not valid JSON"},
        {"no list", R"({"cars": 5})", "Cars file cars/cars.json: cars must be a list"},
        {"no usable car", R"({"cars": [{"name": 7}]})", "cars[0].name must be text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = DataDir().Path() / "cars/cars.json";
        fs::remove(file);
        if (c.text != nullptr) std::ofstream(file) << c.text;
        eng::testing::ResetEngineForTest(DataDir());

        RegisterGameScenes();
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, c.error));
        for (const char* scene : {"Oval", "OvalNight", "Speedway", "SpeedwaySunset"})
            EXPECT_FALSE(eng::SceneManager::IsRegistered(scene)) << scene;

        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
        eng::SceneManager::LoadScene(0);
        EXPECT_TRUE(
            RunUntil([] { return eng::SceneManager::ActiveSceneName() == "MainMenu25"; }, 20 * 60));
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    }
}

}  // namespace
}  // namespace content
