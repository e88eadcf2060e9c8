#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/championships/teams_drivers.h"

namespace eng {
class SaveBatch;
}

namespace Vrek {

// The winners' ceremony, "WinnersCircle", after a won teams championship: the venue of the
// championship won, the cars of the player's team on the podium, fireworks and the winning music,
// a gliding camera, and on the player's word the way back to the main menu, which hands the
// trophy to the wallet and takes the finished championship out of the save file.
class WinnersCircle : public eng::Component {
public:
    static constexpr const char* kMainMenuScene = "MainMenu25";

    // A team that can win, with its car models placed in the scene.
    struct MenuTeams {
        eng::Handle<TeamsDrivers> teamData;
        eng::Handle<eng::Texture> teamLogo;  // read by nothing
        std::vector<eng::Handle<eng::Transform>> teamsVehicles;
    };

    using Venue = eng::Handle<eng::Entity> WinnersCircle::*;

    eng::Handle<eng::Camera> mainCamera;
    float rotateSpeed = 1;
    float moveSpeed = 1;
    std::vector<eng::Handle<eng::Transform>> cameraPositions;  // read by nothing
    eng::Quat newRot;
    eng::Vec3 relPos;
    std::vector<MenuTeams> menuTeams;
    eng::Handle<eng::Transform> mainMenuCameraTarget;
    eng::Handle<eng::Transform> mainMenuCameraPosition;
    std::vector<eng::Handle<eng::Transform>> vehiclePositions;  // the podium spots
    eng::Handle<eng::Entity> gisborne;
    eng::Handle<eng::Entity> huntly;
    eng::Handle<eng::Entity> kihikihi;
    eng::Handle<eng::Entity> meeanee;
    eng::Handle<eng::Entity> nelson;
    eng::Handle<eng::Entity> palmerstonNorth;
    eng::Handle<eng::Entity> rotorua;
    eng::Handle<eng::Entity> waikaraka;
    eng::Handle<eng::Entity> wanganui;
    eng::Handle<eng::Entity> wellington;
    std::string playersTeam;
    std::string championshipWon;

    void Start() override;
    void Update() override;

    void BackToMainMenu();
    void LoadTrack();
    void LoadTeamsVehicles();
    void UpdateCameraPosition();
    // Stages the finished championship's deletes in `with`.
    void DeleteSavedChampionshipData(eng::SaveBatch& with) const;

    // The venue of a championship name (exact, case-sensitive); null for a name outside the table.
    static Venue VenueOf(std::string_view championship);

private:
    struct Runtime {
        bool leaving = false;
    };

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
