#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "content/race/team_assets.h"
#include "content/scenes/game_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/platform/fake_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/championship_keys.h"
#include "game/championships/coin_flip.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championships_ui.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/zekro_game_services.h"

namespace content::testing {

namespace Key = Vrek::ChampionshipKeys;
using Vrek::TeamsChampionshipManager;
using Vrek::TeamsChampionshipsUI;
using Vrek::TeamsChampionshipTeams;
using HubState = TeamsChampionshipsUI::State;

// The game's scenes and content with a championship carrier made as the menu makes it, and the
// hub scene loaded on it; achievements go to a scripted service, signed in.
class HubTest : public eng::testing::EngineTest {
protected:
    static constexpr int kSecond = 60;
    static constexpr const char* kHub = "ChampionshipScreen25";
    // The player's team: the tenth superstock team of championship 0, with its third car.
    static constexpr size_t kTeam = 9;

    void SetUp() override {
        EngineTest::SetUp();
        PlayerInfo::ResetState();
        RegisterGameScenes();
        auto services = std::make_unique<eng::FakeGameServices>();
        services_ = services.get();
        eng::GameServices::Install(std::move(services));
        services_->SignIn();
        Zekro_GameServices::IsAuthenticated = true;
        data_ = eng::Assets::Load<Vrek::TeamsChampionshipData>("Championships/Superstock/0");
        team_ = data_->teamschampionshipTeams[kTeam]->Name();
        ChooseTheTeam();
    }

    void ChooseTheTeam() const {
        eng::PlayerPrefs::SetString("PlayerTeam", team_);
        eng::PlayerPrefs::SetString("PlayerVehicle", TeamCarName(team_, 2));
        eng::SaveData::Save<std::string>(Key::kTeam, team_);
        eng::SaveData::Save<std::string>(Key::kVehicle, TeamCarName(team_, 2));
        eng::SaveData::Save(Key::kIndex, 0);
    }

    static void AddLoader() {
        eng::Entity::Create("SceneLoader").AddComponent<Vrek::QelSceneController>();
    }

    // A carrier with championship 0, drawn.
    TeamsChampionshipManager& NewManager() {
        auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                            .AddComponent<TeamsChampionshipManager>();
        manager.teamschampionshipData = data_;
        RunFrames(1);
        return manager;
    }

    bool InScene(std::string name, int seconds = 10) {
        return RunUntil([&name] { return eng::SceneManager::ActiveSceneName() == name; },
                        seconds * kSecond);
    }

    static TeamsChampionshipsUI* Hub() {
        eng::Entity* entity = eng::Entity::Find("ChampionshipScreen");
        return entity != nullptr ? entity->GetComponent<TeamsChampionshipsUI>() : nullptr;
    }

    // Loads the hub and waits until its set-up and opening fade are over.
    TeamsChampionshipsUI& LoadHub() {
        eng::SceneManager::LoadScene(kHub);
        EXPECT_TRUE(InScene(kHub));
        RunFrames(1);
        TeamsChampionshipsUI* hub = Hub();
        EXPECT_NE(hub, nullptr);
        EXPECT_TRUE(RunUntil([hub] { return !hub->Busy(); }, 10 * kSecond));
        return *hub;
    }

    // The player's race as the race hands it over: its two teams' points and one race more.
    static void DriveRace(TeamsChampionshipManager& manager, int player, int opponent) {
        manager.playersTeamPointsForRound = player;
        manager.opponentTeamPointsForRound = opponent;
        manager.roundsComplete += 1;
    }

    // Clicks a widget of the hub's canvases and lets a frame pass.
    bool Press(const std::string& path) {
        const bool clicked = eng::testing::Click(path);
        RunFrames(1);
        return clicked;
    }

    // Next on a group round's results, then the saving panel's time.
    bool NextRound(TeamsChampionshipsUI& hub) {
        if (!Press("HubCanvas/Next")) return false;
        return RunUntil([&hub] { return !hub.Busy(); }, 5 * kSecond);
    }

    // The group stage through the real hub: three races, each scored on its hub load, and Next
    // after the first two (the third's Next is the caller's). The player's points each race.
    TeamsChampionshipsUI& PlayGroupStage(TeamsChampionshipManager& manager, int player,
                                         int opponent) {
        TeamsChampionshipsUI* hub = &LoadHub();
        for (int race = 0; race < 3; ++race) {
            DriveRace(manager, player, opponent);
            hub = &LoadHub();
            if (race < 2) {
                EXPECT_TRUE(NextRound(*hub));
            }
        }
        return *hub;
    }

    // A whole championship through the real hub, every race won, to the title.
    TeamsChampionshipsUI& PlayToTheTitle(TeamsChampionshipManager& manager) {
        TeamsChampionshipsUI* hub = &PlayGroupStage(manager, 500, 0);
        EXPECT_TRUE(NextRound(*hub));
        for (int race = 0; race < 3; ++race) {
            DriveRace(manager, 60, 30);
            hub = &LoadHub();
        }
        return *hub;
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const std::string& call : services_->Calls()) {
            if (call.rfind("ReportAchievement", 0) == 0) reports.push_back(call);
        }
        return reports;
    }

    static std::string Report(std::string_view id, double percent) {
        return fmt::format("ReportAchievement {} {}", id, percent);
    }

    static bool Shown(const eng::Handle<eng::Entity>& widget) {
        return widget && widget->ActiveSelf();
    }

    // The save file exactly as on disk.
    static std::vector<uint8_t> FileBytes() { return eng::SaveData::ReadAllBytes(); }

    eng::FakeGameServices* services_ = nullptr;
    eng::Handle<Vrek::TeamsChampionshipData> data_;
    std::string team_;
};

}  // namespace content::testing
