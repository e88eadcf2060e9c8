#pragma once

#include <array>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/championships/teams_championship_data.h"
#include "game/championships/teams_championship_manager.h"
#include "game/shell/qel_scene_controller.h"

namespace Vrek::testing {

// Sixteen teams "T0" .. "T15" of four racers with cars, three track scenes, and a championship
// of them whose points table differs from the simulated one, so each race path shows its own.
class ChampionshipTest : public eng::testing::EngineTest {
protected:
    static constexpr const char* kTeamsFolder = "Teams/Test";
    static constexpr std::array<const char*, 3> kTracks{"TrackA", "TrackB", "TrackC"};

    void SetUp() override {
        EngineTest::SetUp();
        for (const char* scene : kTracks) {
            eng::SceneManager::Register(scene, -1, [](eng::Scene&) {});
            auto& track = eng::Assets::CreateData<QelTrackData>(fmt::format("Tracks/{}", scene));
            track.scene = scene;
        }
        auto& data = eng::Assets::CreateData<TeamsChampionshipData>("Championships/Test", "Test");
        data.championshipName = "Test Champs";
        for (int t = 0; t < 16; ++t)
            data.teamschampionshipTeams.push_back(&MakeTeam(fmt::format("T{}", t)));
        for (const char* scene : kTracks) {
            data.teamschampionshipRounds.push_back(
                {eng::Assets::Load<QelTrackData>(fmt::format("Tracks/{}", scene))});
        }
        data.championshipPoints = {9, 7, 5, 4, 3, 2, 1, 0};
        data.teamschampionshipRewards = {{25000, "", "Next Champs"}, {5000, "", ""}};
        data_ = &data;
    }

    static TeamsDrivers& MakeTeam(const std::string& asset) {
        auto& team =
            eng::Assets::CreateData<TeamsDrivers>(fmt::format("{}/{}", kTeamsFolder, asset), asset);
        team.teamsName = asset + " Racing";
        for (int i = 0; i < 4; ++i) {
            TeamsChampionshipRacer racer;
            racer.name = fmt::format("{} driver {}", asset, i);
            racer.teamName = team.teamsName;
            racer.vehicle = &eng::Assets::CreateTemplate(fmt::format("Cars/{}_{}", asset, i + 1));
            team.teamschampionshipRacers.push_back(racer);
        }
        return team;
    }

    static eng::Handle<TeamsDrivers> Team(int t) {
        return eng::Assets::Load<TeamsDrivers>(fmt::format("{}/T{}", kTeamsFolder, t));
    }

    // The manager as the menu creates it: the player's team chosen, the carrier made, the
    // championship set in the same frame; drawn by the end of that frame.
    TeamsChampionshipManager& CreateManager(const std::string& playerTeam = "T5") {
        eng::PlayerPrefs::SetString("PlayerTeam", playerTeam);
        eng::Entity& carrier = eng::Entity::Create(TeamsChampionshipManager::kCarrierName);
        auto& manager = carrier.AddComponent<TeamsChampionshipManager>();
        manager.teamschampionshipData = data_;
        RunFrames(1);
        return manager;
    }

    // The scene loader of the logo scene, kept across loads.
    static QelSceneController& CreateLoader() {
        return eng::Entity::Create("SceneLoader").AddComponent<QelSceneController>();
    }

    // Where a team is in the groups.
    struct Place {
        int group = -1;
        int position = -1;
    };
    static Place PlaceOf(const TeamsChampionshipManager& manager,
                         const TeamsChampionshipTeams* team) {
        const auto groups = manager.Groups();
        for (int g = 0; g < 4; ++g) {
            const auto& group = *groups[static_cast<size_t>(g)];
            for (int p = 0; p < static_cast<int>(group.size()); ++p) {
                if (group[static_cast<size_t>(p)].get() == team) return {g, p};
            }
        }
        return {};
    }

    eng::Handle<TeamsChampionshipData> data_;
};

}  // namespace Vrek::testing
