// The teams championship hub: the cost of one of its frames resting on the group tables, and whole
// championships played through its scene (each race handed back as the race does, every hub load
// scoring it, Next after each group round, the title, the ceremony and back to the menu) with the
// resident size after the first and after the sixth round.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "bench/ui/alloc_counter.h"
#include "content/race/team_assets.h"
#include "content/scenes/game_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/display.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_dir.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championships_ui.h"
#include "game/championships/winners_circle.h"
#include "game/shell/player_info.h"

namespace {

using Vrek::TeamsChampionshipManager;
using Vrek::TeamsChampionshipsUI;

constexpr float kFrame = 1.0f / 60;
constexpr const char* kHub = "ChampionshipScreen25";

long MaxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i)
        eng::Engine::Tick(kFrame);
}

TeamsChampionshipsUI* Hub() {
    eng::Entity* entity = eng::Entity::Find("ChampionshipScreen");
    return entity != nullptr ? entity->GetComponent<TeamsChampionshipsUI>() : nullptr;
}

void StartGame(const eng::testing::TempDir& data) {
    eng::testing::ResetEngineForTest(data);
    eng::Log::StopCapture();
    eng::Log::SetEcho(false);
    eng::Display::SetSize(1280, 720);
    PlayerInfo::ResetState();
    content::RegisterGameScenes();
}

// A carrier with superstock championship 0 for its tenth team, drawn.
TeamsChampionshipManager& NewChampionship() {
    const auto data = eng::Assets::Load<Vrek::TeamsChampionshipData>("Championships/Superstock/0");
    const std::string team = data->teamschampionshipTeams[9]->Name();
    eng::PlayerPrefs::SetString("PlayerTeam", team);
    eng::SaveData::Save<std::string>("ChampionshipTeam", team);
    eng::SaveData::Save<std::string>("ChampionshipVehicle", content::TeamCarName(team, 0));
    eng::SaveData::Save("ChampionshipIndex", 0);
    auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                        .AddComponent<TeamsChampionshipManager>();
    manager.teamschampionshipData = data;
    Tick();
    return manager;
}

// The hub loaded, its set-up and opening fade over.
TeamsChampionshipsUI& LoadHub() {
    eng::SceneManager::LoadScene(kHub);
    Tick();
    TeamsChampionshipsUI* hub = Hub();
    while (hub->Busy())
        Tick();
    return *hub;
}

// One race of the player's, won, handed back as the race does, and the hub's answer to it.
TeamsChampionshipsUI& RaceAndReturn(TeamsChampionshipManager& manager) {
    manager.playersTeamPointsForRound = manager.knockOutStages ? 60 : 500;
    manager.opponentTeamPointsForRound = manager.knockOutStages ? 30 : 0;
    manager.roundsComplete += 1;
    TeamsChampionshipsUI& hub = LoadHub();
    if (hub.state == TeamsChampionshipsUI::State::roundRobinresults) {
        hub.NextRound();
        while (hub.Busy())
            Tick();
    }
    return hub;
}

void BM_HubFrameOnTheGroupTables(benchmark::State& state) {
    const eng::testing::TempDir data;
    StartGame(data);
    NewChampionship();
    LoadHub();
    const int64_t before = eng::bench::Allocations();
    for (auto _ : state)
        Tick();
    if (eng::bench::CountingAllocations()) {
        state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(eng::bench::Allocations() - before),
                               benchmark::Counter::kAvgIterations);
    }
    eng::Engine::Reset();
}
BENCHMARK(BM_HubFrameOnTheGroupTables)->Unit(benchmark::kMicrosecond);

// Each iteration a whole championship to the title and through the ceremony back to the menu.
void BM_ChampionshipThroughTheHub(benchmark::State& state) {
    const eng::testing::TempDir data;
    StartGame(data);
    long afterRound1 = 0;
    long afterRound6 = 0;
    for (auto _ : state) {
        TeamsChampionshipManager& manager = NewChampionship();
        LoadHub();
        for (int race = 0; race < 6; ++race) {
            TeamsChampionshipsUI& hub = RaceAndReturn(manager);
            if (race == 0) afterRound1 = MaxResidentKb();
            if (race == 5) {
                afterRound6 = MaxResidentKb();
                hub.GoToWinningScreen();
            }
        }
        Tick(3);
        eng::Entity::Find("WinnersCircle")->GetComponent<Vrek::WinnersCircle>()->BackToMainMenu();
        Tick(3);
        eng::SaveData::DeleteAll();
    }
    state.counters["rss_round1_kB"] = static_cast<double>(afterRound1);
    state.counters["rss_round6_kB"] = static_cast<double>(afterRound6);
    eng::Engine::Reset();
}
BENCHMARK(BM_ChampionshipThroughTheHub)->Unit(benchmark::kMillisecond);

}  // namespace
