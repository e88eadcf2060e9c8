// Plays a single-driver championship headless, as a player would through the widgets: from the
// main menu into the kit garage, the free three-round championship with rounds cut to two laps of
// a circuit, the AI in the player's seat, Continue on every page; the given number of rounds
// (the last of them ends on the pages, the three of them back in the main menu), or the whole
// championship the given number of times. Its maximum resident size after 1 and after 3 rounds,
// and after 1 and after 4 championships, should stay flat (/usr/bin/time -v).
//
//   bench_championship_rounds [--rounds 1..3 | --championships N]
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
#include "game/championships/qel_championship_manager.h"
#include "game/common/car_control.h"
#include "game/menus/kit/qel_menu_championship_panel.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/shell/player_data.h"

namespace {

using bench::InScene;
using bench::Press;
using bench::RunUntil;

constexpr int kRounds = 3;
constexpr const char* kPages = "RaceHUD/RaceCompletePanel/PostRacePanel/";

bool IntoTheChampionship() {
    if (!Press("MenuCanvas/MainPanel/Buttons/KitGarage") || !InScene("KitMenu", 10)) return false;
    if (!Press("KitCanvas/MainPanel/Buttons/Championships") ||
        !Press("KitCanvas/ChampionshipSelectPanel/Championship/Next"))
        return false;
    Vrek::QelChampionshipData* data = Vrek::QelMenuChampionshipPanel::instance->Shown();
    if (data == nullptr || data->qelchampionshipRounds.size() != kRounds) return false;
    for (Vrek::QelChampionshipRound& round : data->qelchampionshipRounds) {
        round.laps = 2;
        round.raceType = Vrek::RaceType::Circuit;
    }
    return Press("KitCanvas/ChampionshipSelectPanel/Actions/Start");
}

bool OneRound(int round) {
    const Vrek::QelChampionshipManager* championship = Vrek::QelChampionshipManager::Current();
    if (championship == nullptr) return false;
    const std::string scene =
        championship->qelchampionshipRounds()[static_cast<size_t>(round)].trackData->scene;
    if (!InScene(scene, 15)) return false;
    eng::Entity* player = eng::Entity::FindWithTag(Vrek::kPlayerTag);
    if (player == nullptr) return false;
    if (auto* input = player->GetComponent<Vrek::PlayerInputControl>()) eng::Destroy(*input);
    if (Vrek::AiDriverControl::AddTo(*player) == nullptr) return false;
    return RunUntil([] { return Vrek::RaceManager::instance->raceCompleted; }, 300) &&
           Press(std::string(kPages) + "Continue") && Press(std::string(kPages) + "Continue");
}

// The whole number in `text`, or 0.
int Count(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

// Rounds of one championship, or whole championships from the main menu and back.
bool Play(int rounds) {
    if (!IntoTheChampionship()) return false;
    for (int round = 0; round < rounds; ++round) {
        if (!OneRound(round)) {
            std::fprintf(stderr, "bench_championship_rounds: round %d did not end\n", round + 1);
            return false;
        }
        std::printf("round %d over\n", round + 1);
    }
    if (rounds < kRounds) return true;
    if (!Press(std::string(kPages) + "Continue") || !InScene("MainMenu25", 15)) return false;
    std::printf("championship over: kit pending %d Cr\n", Vrek::PlayerData::winnings);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = kRounds;
    int championships = 1;
    const std::string_view option = argc == 3 ? argv[1] : "";
    if (option == "--rounds") {
        rounds = Count(argv[2]) <= kRounds ? Count(argv[2]) : 0;
    } else if (option == "--championships") {
        championships = Count(argv[2]);
    } else if (argc != 1) {
        rounds = 0;
    }
    if (rounds == 0 || championships == 0) {
        std::fputs("usage: bench_championship_rounds [--rounds 1..3 | --championships N]\n",
                   stderr);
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
    for (int i = 0; i < championships; ++i) {
        if (!Play(rounds)) return 1;
    }
    eng::Engine::Reset();
    return 0;
}
