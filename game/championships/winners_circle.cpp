/*
 * Stages the ceremony once in Start, glides the camera each frame, and settles the save when the
 * player leaves. Start reads the player's team and the won championship into members first,
 * because LoadTrack and LoadTeamsVehicles work from those. BackToMainMenu is the one place that
 * writes to the save file, and it does so before the manager is destroyed and the scene changes.
 */
#include "game/championships/winners_circle.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_batch.h"
#include "engine/storage/save_data.h"
#include "game/championships/championship_keys.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/menu_camera.h"
#include "game/common/race_keys.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

namespace Key = ChampionshipKeys;

namespace {

using W = WinnersCircle;

// Ties a venue to its championship names. The venue is a pointer to a member, so the table can be
// constant and is resolved against a particular WinnersCircle later.
struct VenueNames {
    W::Venue venue;
    std::array<std::string_view, 4> championships;
};

// The names are compared whole with the saved one, so uneven spellings such as "Bay of Plenty
// Champs" beside "BOP Derby Champs" must stay as they are. "Waikato Champs" is found in the second
// row and gives the huntly member.
constexpr std::array<VenueNames, 10> kVenues{{
    {&W::gisborne,
     {"Gisborne Champs", "Gisborne Derby Champs", "East Coast Champs", "East Coast Derby Champs"}},
    {&W::huntly,
     {"Huntly Champs", "Huntly Derby Champs", "Waikato Champs", "Waikato Derby Champs"}},
    {&W::kihikihi,
     {"Kihikihi Champs", "Kihikihi Derby Champs", "King Country Champs",
      "King Country Derby Champs"}},
    {&W::meeanee,
     {"Meeanee Champs", "Meeanee Derby Champs", "Hawkes Bay Champs", "Hawkes Bay Derby Champs"}},
    {&W::nelson,
     {"Top Of The South Champs", "Top Of The South Derby Champs", "South Island Champs",
      "South Island Derby Champs"}},
    {&W::palmerstonNorth,
     {"Palmerston North Champs", "Palmerston North Derby Champs", "NZ Teams Champs",
      "NZ Derby Champs"}},
    {&W::rotorua,
     {"Paradise Valley Champs", "Paradise Valley Derby Champs", "Bay of Plenty Champs",
      "BOP Derby Champs"}},
    {&W::waikaraka,
     {"Auckland Champs", "Auckland Derby Champs", "Teams Nationals",
      "Teams Nationals Derby Champs"}},
    {&W::wanganui,
     {"Wanganui Champs", "Wanganui Derby Champs", "River & Sea Champs",
      "River & Sea Derby Champs"}},
    {&W::wellington,
     {"Wellington Champs", "Wellington Derby Champs", "North Island Champs",
      "North Island Derby Champs"}},
}};

// An entry without team data counts as no racers, so its cars are neither moved nor switched.
size_t RacersOf(const W::MenuTeams& team) {
    return team.teamData ? team.teamData->teamschampionshipRacers.size() : 0;
}

}  // namespace

W::Venue WinnersCircle::VenueOf(std::string_view championship) {
    for (const VenueNames& venue : kVenues) {
        if (std::find(venue.championships.begin(), venue.championships.end(), championship) !=
            venue.championships.end())
            return venue.venue;
    }
    return nullptr;
}

void WinnersCircle::Start() {
    playersTeam = eng::PlayerPrefs::GetString(Keys::kPlayerTeam);
    // Without a saved name championshipWon keeps its value.
    if (eng::SaveData::Exists(Key::kWonName))
        championshipWon = eng::SaveData::Load<std::string>(Key::kWonName);
    LoadTrack();
    LoadTeamsVehicles();
    if (SoundManager* sound = SoundManager::instance.Get()) {
        sound->PlayFireworksSound();
        // Music already playing in the scene is left alone rather than started a second time.
        if (eng::Entity::Find(SoundManager::kWinningMusic) == nullptr) sound->StartWinMusic();
    }
}

void WinnersCircle::Update() {
    UpdateCameraPosition();
}

void WinnersCircle::LoadTrack() {
    // A name outside the table, or an unset handle, switches no venue on. Other venues are not
    // switched off here.
    if (const Venue venue = VenueOf(championshipWon)) {
        if (eng::Entity* shown = (this->*venue).Get()) shown->SetActive(true);
    }
}

void WinnersCircle::LoadTeamsVehicles() {
    eng::Log::Info(fmt::format("PLAYERS TEAM: {}", playersTeam));
    if (menuTeams.empty()) return;
    // The first team stands in when no entry matches playersTeam.
    size_t taken = 0;
    for (size_t i = 0; i < menuTeams.size(); ++i) {
        const auto& data = menuTeams[i].teamData;
        const std::string name = data ? data->Name() : std::string();
        eng::Log::Info(fmt::format("MENUTEAM: {} IS: {}", i, name));
        if (data && name == playersTeam) {
            taken = i;
            break;
        }
    }
    // Up to the shorter of the team's cars and the podium's spots.
    const MenuTeams& winner = menuTeams[taken];
    // With 4 racers, 5 models and 3 spots, 3 cars are moved. The loop below still shows the fourth
    // where the scene put it, and leaves the fifth model's active state alone.
    const size_t placed =
        std::min({RacersOf(winner), winner.teamsVehicles.size(), vehiclePositions.size()});
    for (size_t j = 0; j < placed; ++j) {
        if (winner.teamsVehicles[j] && vehiclePositions[j])
            winner.teamsVehicles[j]->SetPosition(vehiclePositions[j]->Position());
    }
    for (size_t i = 0; i < menuTeams.size(); ++i) {
        const MenuTeams& team = menuTeams[i];
        const size_t cars = std::min(RacersOf(team), team.teamsVehicles.size());
        for (size_t j = 0; j < cars; ++j) {
            if (team.teamsVehicles[j]) team.teamsVehicles[j]->GetEntity().SetActive(i == taken);
        }
    }
}

void WinnersCircle::UpdateCameraPosition() {
    if (!mainCamera || !mainMenuCameraPosition || !mainMenuCameraTarget) return;
    // moveSpeed is a divisor: at 1, a frame of 0.02 covers 2% of the remaining way, so the glide
    // slows as it nears the marker, and a larger value slows it further. The turn limit grows with
    // game time.
    const MenuCameraLook look =
        MenuCameraStep(mainCamera->GetTransform(), mainMenuCameraPosition->Position(),
                       mainMenuCameraTarget->Position(), eng::Time::DeltaTime(), moveSpeed,
                       rotateSpeed, eng::Time::GameTime(), {newRot, relPos});
    // Kept for the next frame, which gets it back unchanged if the target sits on the camera.
    newRot = look.newRot;
    relPos = look.relPos;
}

void WinnersCircle::DeleteSavedChampionshipData(eng::SaveBatch& with) const {
    with.Append(Key::WonChampionshipBatch());
}

void WinnersCircle::BackToMainMenu() {
    // A second call while the scene is still changing must not stage the rewards again.
    if (runtime_.leaving) return;
    // Checked before anything is saved or marked, so a failure leaves the championship in the file
    // and the call can be repeated.
    if (!eng::SceneManager::IsRegistered(kMainMenuScene)) {
        eng::Log::Error("Winners' ceremony: there is no main menu scene to go back to");
        return;
    }
    runtime_.leaving = true;
    // The trophy goes to the wallet and the championship out of the file in one write: a stop
    // between them can neither lose the trophy nor leave the ceremony to be seen again.
    eng::SaveBatch batch;
    // Without a stored index no reward is staged, but the championship is still deleted.
    if (const auto index = eng::SaveData::TryLoad<int>(Key::kIndex)) {
        PlayerInfo::championshipTrophyIndex = *index;
        PlayerInfo::StagePendingRewards(batch);
    }
    DeleteSavedChampionshipData(batch);
    // Everything above was only staged; this writes the rewards and the deletes together.
    batch.Commit();
    eng::Log::Info(Key::kEndedLogLine);
    if (TeamsChampionshipManager* manager = TeamsChampionshipManager::Current())
        eng::Destroy(manager->GetEntity());
    if (SoundManager* sound = SoundManager::instance.Get()) sound->StopWinMusic();
    QelSceneController::LoadWithOrWithoutLoader(kMainMenuScene);
}

}  // namespace Vrek
