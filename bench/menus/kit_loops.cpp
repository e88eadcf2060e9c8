// Plays the kit garage's loop headless, as a player would through the widgets: from the main menu
// into the garage, a one-lap race on its first track with the AI in the player's seat, the
// results and Continue back to the main menu; the given number of times.
// Its maximum resident size after 1 and after 4 loops should be the same (/usr/bin/time -v).
//
//   bench_kit_loops [--loops N]
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "bench/menus/headless_play.h"
#include "content/scenes/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/game_services.h"
#include "engine/platform/local_game_services.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/ui_driver.h"
#include "game/common/car_control.h"
#include "game/menus/kit/menu_manager.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/shell/player_data.h"

namespace {

using bench::InScene;
using bench::kFrame;
using bench::Press;
using bench::RunUntil;

bool OneLoop() {
    if (!Press("MenuCanvas/MainPanel/Buttons/KitGarage") || !InScene("KitMenu", 10)) return false;
    if (!Press("KitCanvas/MainPanel/Buttons/Tracks") ||
        !Press("KitCanvas/TrackSelectPanel/Actions/Race"))
        return false;
    const int lap = eng::SceneManager::SubscribeSceneLoaded([](eng::Scene&) {
        if (Vrek::RaceManager* race = Vrek::RaceManager::instance.Get()) race->totalLaps = 1;
    });
    const bool raced = RunUntil([] { return Vrek::RaceManager::instance.Get() != nullptr; }, 10);
    eng::SceneManager::UnsubscribeSceneLoaded(lap);
    if (!raced) return false;
    eng::Engine::Tick(kFrame);
    eng::Entity* player = eng::Entity::FindWithTag(Vrek::kPlayerTag);
    if (player == nullptr) return false;
    if (auto* input = player->GetComponent<Vrek::PlayerInputControl>()) eng::Destroy(*input);
    if (Vrek::AiDriverControl::AddTo(*player) == nullptr) return false;
    const std::string results = "RaceHUD/RaceCompletePanel/RaceResults/";
    // Without a two-team context the countdown starts at once.
    return RunUntil([] { return Vrek::RaceManager::instance->raceCompleted; }, 150) &&
           Press(results + "CalculateResultsButtons/CalculateResults") &&
           Press(results + "RaceResultsButtons/Continue") && InScene("MainMenu25", 15);
}

}  // namespace

int main(int argc, char** argv) {
    int loops = 1;
    if (argc == 3 && std::string_view(argv[1]) == "--loops") {
        const std::string_view value = argv[2];
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), loops);
        if (error != std::errc() || end != value.data() + value.size() || loops < 1) loops = 0;
    } else if (argc != 1) {
        loops = 0;
    }
    if (loops == 0) {
        std::fputs("usage: bench_kit_loops [--loops N]\n", stderr);
        return 2;
    }
    const eng::testing::TempDir dataDir;
    eng::testing::ResetEngineForTest(dataDir);
    eng::Log::SetEcho(false);
    eng::Log::StopCapture();
    content::RegisterGameScenes();
    eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    eng::SceneManager::LoadScene(0);
    if (!InScene("MainMenu25", 20)) return 1;
    for (int i = 0; i < loops; ++i) {
        if (!OneLoop()) {
            std::fprintf(stderr, "bench_kit_loops: loop %d did not come home\n", i + 1);
            return 1;
        }
        std::printf("loop %d: kit balance %d Cr, pending %d Cr\n", i + 1,
                    Vrek::PlayerData::currency, Vrek::PlayerData::winnings);
    }
    eng::Engine::Reset();
    return 0;
}
