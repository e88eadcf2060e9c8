/*
 * Builds a whole MainMenu scene in code, so menu tests need no scene asset. BuildMenu creates the
 * entities and fills the menu's public fields with them, and the menu's own start runs only at the
 * next frame. Until then a test may change fields or call AddChampionship; StartMenu builds and
 * runs that frame in one go. menu_ keeps the menu built last, which is where ShownPanels looks.
 * PlayerInfo holds state beyond a single test, so it is reset on both sides of each one.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/championships/coin_flip.h"
#include "game/championships/teams_championship_data.h"
#include "game/championships/teams_drivers.h"
#include "game/menus/main_menu.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"

namespace Vrek::testing {

using State = MainMenu::State;
using M = MainMenu;

// Every screen panel of the menu, with its field name.
struct NamedPanel {
    // A pointer to member lets the table exist without a menu; menu.*panel.field then reaches the
    // handle in a given one.
    eng::Handle<eng::Entity> MainMenu::*field;
    const char* name;
};
// BuildMenu creates an entity for each entry and ShownPanels reports in this order, so expected
// lists in tests must follow it. A panel missing here would be neither created nor reported. The
// names repeat the fields' spelling exactly, coinFilpPanel included.
inline constexpr std::array kPanels = {
    NamedPanel{&M::mainPanel, "mainPanel"},
    NamedPanel{&M::backupPanel, "backupPanel"},
    NamedPanel{&M::aboutPanel, "aboutPanel"},
    NamedPanel{&M::chooseQuickClassPanel, "chooseQuickClassPanel"},
    NamedPanel{&M::chooseChampsClassPanel, "chooseChampsClassPanel"},
    NamedPanel{&M::teamSelectPanel, "teamSelectPanel"},
    NamedPanel{&M::carSelectPanel, "carSelectPanel"},
    NamedPanel{&M::trackSelectPanel, "trackSelectPanel"},
    NamedPanel{&M::coinFilpPanel, "coinFilpPanel"},
    NamedPanel{&M::championshipTeamSelectPanel, "championshipTeamSelectPanel"},
    NamedPanel{&M::championshipVehicleSelectPanel, "championshipVehicleSelectPanel"},
    NamedPanel{&M::championshipSelectPanel, "championshipSelectPanel"},
    NamedPanel{&M::continueChampionshipPanel, "continueChampionshipPanel"},
    NamedPanel{&M::controlAssistPanel, "controlAssistPanel"},
    NamedPanel{&M::optionsPanel, "optionsPanel"},
    NamedPanel{&M::audioOptionsPanel, "audioOptionsPanel"},
    NamedPanel{&M::rearViewOptionsPanel, "rearViewOptionsPanel"},
    NamedPanel{&M::inGameStandingsOptionsPanel, "inGameStandingsOptionsPanel"},
    NamedPanel{&M::qualityOptionsPanel, "qualityOptionsPanel"},
    NamedPanel{&M::resolutionOptionsPanel, "resolutionOptionsPanel"},
    NamedPanel{&M::engineOptionsPanel, "engineOptionsPanel"},
    NamedPanel{&M::wheelOptionsPanel, "wheelOptionsPanel"},
    NamedPanel{&M::trophiesPanel, "trophiesPanel"},
    NamedPanel{&M::mainTrophiesPanel, "mainTrophiesPanel"},
};

// A menu scene laid out in code: every panel, marker, stand and widget the screens use, teams of
// four cars in both classes, two tracks with their three scenes, a coin and a scene loader.
class MenuTest : public eng::testing::EngineTest {
public:
    // Also sets the number of vehicle stands and of cameraPositions, so each car index has a
    // marker of its own.
    static constexpr int kCarsPerTeam = 4;
    // Championships made per class. Trophies and their camera markers use the same number, because
    // they are matched to the championships by index.
    static constexpr int kChampionships = 3;

protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reset comes after the engine's set-up and, in TearDown, before the engine's own, so
        // it runs while the engine is up both times.
        PlayerInfo::ResetState();
    }
    void TearDown() override {
        PlayerInfo::ResetState();
        EngineTest::TearDown();
    }

    // Builds the menu with that many teams per class; its start runs at the next frame.
    MainMenu& BuildMenu(int superstockTeams = 12, int derbyTeams = 4) {
        // The scene loader is created first, so it is already there when the menu starts.
        eng::Entity::Create("Loader").AddComponent<QelSceneController>();
        MainMenu& menu = eng::Entity::Create("MainMenu").AddComponent<MainMenu>();
        // A second BuildMenu in the same test moves this to the newer menu, and ShownPanels then
        // reports on that one.
        menu_ = &menu;
        for (const NamedPanel& panel : kPanels)
            menu.*panel.field = &eng::Entity::Create(panel.name);
        // Kept out of kPanels, so ShownPanels never lists it; a test that cares has to check this
        // field directly.
        menu.backButtonPanel = &eng::Entity::Create("backButtonPanel");
        BuildWidgets(menu);
        BuildMarkers(menu);
        // Teams are named by position, SS0 to SS11 and Derby0 to Derby3 with the default numbers.
        // Passing 0 leaves that class without teams.
        for (int i = 0; i < superstockTeams; ++i)
            menu.menuTeams.push_back(MakeTeam("SS" + std::to_string(i), false));
        for (int i = 0; i < derbyTeams; ++i)
            menu.derbyTeams.push_back(MakeTeam("Derby" + std::to_string(i), true));
        // The number of tracks has to match the two camera positions and two targets that
        // BuildMarkers lays out for them.
        for (const char* track : {"TrackA", "TrackB"})
            menu.menuTracks.push_back(MakeTrack(track));
        // Only the first cup of each class is unlocked, so Cup0 is open while Cup1 and Cup2 are
        // locked, and tests have both kinds at hand.
        for (int i = 0; i < kChampionships; ++i) {
            menu.championshipsData.push_back(MakeChampionship("Cup" + std::to_string(i), i == 0));
            menu.derbyChampionshipsData.push_back(
                MakeChampionship("Derby Cup" + std::to_string(i), i == 0));
        }
        eng::Entity& coin = eng::Entity::Create("Coin");
        menu.coin = &coin.AddComponent<CoinFlip>();
        eng::Entity& camera = eng::Entity::Create("MenuCamera");
        menu.mainCamera = &camera.AddComponent<eng::Camera>();
        return menu;
    }

    // One more championship in each class, with its trophy object, before the menu starts.
    static void AddChampionship(MainMenu& menu, const std::string& name, bool unlocked) {
        // Data, trophy, camera positions and targets are parallel lists, so all of them grow
        // together. After BuildMenu the new cup has index 3 in its class, and a list left at three
        // entries would have nothing for it.
        menu.championshipsData.push_back(MakeChampionship(name, unlocked));
        menu.derbyChampionshipsData.push_back(MakeChampionship("Derby " + name, unlocked));
        menu.NZSuperstockTrophies.emplace_back(&eng::Entity::Create("ssTrophy"));
        menu.derbyTrophies.emplace_back(&eng::Entity::Create("derbyTrophy"));
        // The loop holds pointers to the lists so that it appends to the menu's own vectors and
        // not to copies. These markers share one spot, so unlike those from BuildMarkers they
        // cannot be told apart by position.
        for (auto* markers :
             {&menu.supersChampSelectionCameraPositions, &menu.supersChampSelctionCameraTargets,
              &menu.derbyChampSelectionCameraPositions, &menu.derbyChampSelctionCameraTargets,
              &menu.ssTrophyCameraPositions, &menu.ssTrophyCameraTargets,
              &menu.derbyTrophyCameraPositions, &menu.derbyTrophyCameraTargets})
            markers->emplace_back(&Marker(name + "Marker", {0, 2, 5}));
    }

    // The menu after its start.
    MainMenu& StartMenu(int superstockTeams = 12, int derbyTeams = 4) {
        MainMenu& menu = BuildMenu(superstockTeams, derbyTeams);
        // The menu's start runs in this frame, so changes that have to come before it need
        // BuildMenu instead.
        RunFrames(1);
        return menu;
    }

    // The panels shown, by field name.
    std::vector<std::string> ShownPanels() const {
        // Needs a menu from BuildMenu or StartMenu, since menu_ is null until then. With no panel
        // active the result is empty.
        std::vector<std::string> shown;
        for (const NamedPanel& panel : kPanels) {
            if ((menu_->*panel.field)->ActiveSelf()) shown.emplace_back(panel.name);
        }
        return shown;
    }

    // The entity stays in the scene and only its transform is handed out; callers keep it as a
    // handle in one of the menu's fields.
    static eng::Transform& Marker(const std::string& name, eng::Vec3 at) {
        eng::Entity& marker = eng::Entity::Create(name);
        marker.GetTransform().SetPosition(at);
        return marker.GetTransform();
    }

    // The car on stand `index` of a team.
    eng::Transform& Car(const MainMenu::MenuTeams& team, int index) const {
        // For teams made here the index runs from 0 to kCarsPerTeam - 1, that is 0 to 3.
        return *team.menuVehicles[index].vehicle;
    }

    // Set by BuildMenu and null before it. The menu belongs to its entity, so this pointer is not
    // to be used once that entity is destroyed.
    MainMenu* menu_ = nullptr;

private:
    MainMenu::MenuTeams MakeTeam(const std::string& asset, bool derby) {
        // The class picks the folder: "SS0" is created at Teams/Superstock/SS0 and "Derby0" at
        // Teams/Derby/Derby0.
        auto& drivers = eng::Assets::CreateData<TeamsDrivers>(
            (derby ? "Teams/Derby/" : "Teams/Superstock/") + asset, asset);
        // The shown name differs from the asset name, "SS0 display" against "SS0", so a test
        // notices when the menu uses the wrong one.
        drivers.teamsName = asset + " display";
        drivers.demoDerbyTeam = derby;
        drivers.teamLogo = eng::Texture::Named(asset + "Logo");
        MainMenu::MenuTeams team;
        team.teamData = &drivers;
        team.teamLogo = drivers.teamLogo;
        // Every team begins unlocked although it has a price, so a test about buying has to lock
        // one first.
        team.unlocked = true;
        team.price = 25000;
        for (int j = 0; j < kCarsPerTeam; ++j) {
            // One blank racer is added per car, which keeps the drivers list as long as the team's
            // car list.
            drivers.teamschampionshipRacers.push_back({});
            // Names count from 1 while indexes count from 0, so menuVehicles[0] of SS0 is "SS0_1"
            // with the number "1".
            const std::string car = asset + "_" + std::to_string(j + 1);
            // The values are filled in by position, so reordering the fields of the vehicle struct
            // means reordering them here. The transform belongs to a new entity that bears the
            // car's name.
            team.menuVehicles.push_back({std::to_string(j + 1), car, car,
                                         &eng::Entity::Create(car).GetTransform(), 0, true});
        }
        return team;
    }

    static MainMenu::MenuTrack MakeTrack(const std::string& name) {
        // Registers "TrackA", "TrackASunset" and "TrackANight" for a track named TrackA, each with
        // an empty builder, so that the menu can ask for any of the three by name without real
        // scene content.
        for (const char* suffix : {"", "Sunset", "Night"})
            eng::SceneManager::Register(name + suffix, -1, [](eng::Scene&) {});
        MainMenu::MenuTrack track;
        // "TrackA Raceway" is what the player reads and "TrackA" is what gets loaded; keeping them
        // different exposes a mix-up between the two.
        track.name = name + " Raceway";
        track.sceneName = name;
        track.unlocked = true;
        track.price = 40000;
        return track;
    }

    static eng::Handle<TeamsChampionshipData> MakeChampionship(const std::string& name,
                                                               bool unlocked) {
        // Both classes share the Championships folder, so names must differ between them. That is
        // why callers put "Derby " before the name of a derby cup. The handle returned refers to
        // this asset.
        auto& data = eng::Assets::CreateData<TeamsChampionshipData>("Championships/" + name, name);
        data.championshipName = name;
        data.unlocked = unlocked;
        data.price = 60000;
        return &data;
    }

    static void BuildWidgets(MainMenu& menu) {
        // The three helpers each create a new entity and return a handle to it or to its
        // component, so no two fields share a widget.
        const auto text = [](const char* name) {
            return eng::Handle<eng::Text>(&eng::Entity::Create(name).AddComponent<eng::Text>());
        };
        const auto image = [](const char* name) {
            return eng::Handle<eng::Image>(&eng::Entity::Create(name).AddComponent<eng::Image>());
        };
        const auto object = [](const char* name) {
            return eng::Handle<eng::Entity>(&eng::Entity::Create(name));
        };
        menu.playerCurrency = text("playerCurrency");
        menu.itemPriceText = text("itemPriceText");
        menu.championshipLockedText = text("championshipLockedText");
        menu.trophyNameText = text("trophyNameText");
        menu.trackName = text("trackName");
        menu.teamName = text("teamName");
        menu.opponentTeamName = text("opponentTeamName");
        menu.championshipName = text("championshipName");
        menu.rearViewMirrorText = text("rearViewMirrorText");
        menu.inRaceStandingsText = text("inRaceStandingsText");
        menu.lockImage = object("lockImage");
        menu.quickTeamsLockImage = object("quickTeamsLockImage");
        menu.selectTeamButton = object("selectTeamButton");
        menu.buyTeamButton = object("buyTeamButton");
        menu.selectTrackButton = object("selectTrackButton");
        menu.buyTrackButton = object("buyTrackButton");
        menu.selectChampTeamButton = object("selectChampTeamButton");
        menu.buyChampTeamButton = object("buyChampTeamButton");
        menu.selectChampionshipButton = object("selectChampionshipButton");
        menu.teamLogo = image("teamLogo");
        menu.opponentTeamLogo = image("opponentTeamLogo");
        menu.rearViewMirrorTickCross = image("rearViewMirrorTickCross");
        menu.inRaceStandingsTickCross = image("inRaceStandingsTickCross");
        // All of these ticks have the same entity name, so tests must reach them through their
        // fields and not by a search for the name.
        for (auto* tick :
             {&menu.qualityLowTick, &menu.qualityMedTick, &menu.qualityHighTick,
              &menu.resolutionLowTick, &menu.resolutionMedTick, &menu.resolutionHighTick,
              &menu.engineLowTick, &menu.engineMedTick, &menu.engineHighTick, &menu.wheelLowTick,
              &menu.wheelMedTick, &menu.wheelHighTick})
            *tick = image("tick");
        // Two distinct textures let a test tell a ticked option from a crossed one by comparing
        // the image's texture.
        menu.tickImage = eng::Texture::Named("Tick");
        menu.crossImage = eng::Texture::Named("Cross");
        menu.steeringAssistanceSlider =
            &eng::Entity::Create("steeringAssistanceSlider").AddComponent<eng::Slider>();
        menu.musicVolumeSlider =
            &eng::Entity::Create("musicVolumeSlider").AddComponent<eng::Slider>();
        menu.musicToggle = &eng::Entity::Create("musicToggle").AddComponent<eng::Toggle>();
        menu.SFXToggle = &eng::Entity::Create("SFXToggle").AddComponent<eng::Toggle>();
        menu.promptPanel = object("promptPanel");
        // Hidden from the outset, so a test that finds the prompt active knows that the menu
        // opened it.
        menu.promptPanel->SetActive(false);
        menu.winningPanel = object("winningPanel");
        menu.promptTitle = text("promptTitle");
        menu.promptText = text("promptText");
        menu.accept = &eng::Entity::Create("accept").AddComponent<eng::Button>();
        menu.cancel = &eng::Entity::Create("cancel").AddComponent<eng::Button>();
        menu.winningCredits = text("winningCredits");
        menu.winningChampionship = text("winningChampionship");
        // Trophies are added in championship order, one per cup and class, so an index means the
        // same cup in both lists.
        for (int i = 0; i < kChampionships; ++i) {
            menu.NZSuperstockTrophies.push_back(object("ssTrophy"));
            menu.derbyTrophies.push_back(object("derbyTrophy"));
        }
    }

    // Each marker at a position of its own, so a test can tell which one the camera took.
    static void BuildMarkers(MainMenu& menu) {
        // Shared by both helpers through a reference and raised by 10 before each use, so no two
        // markers coincide. The first stands at x 10 and the second at 20. The 25 single markers
        // end at 250, so cameraPositions0 to cameraPositions3 stand at 260 to 290.
        float x = 0;
        const auto one = [&x](const char* name) {
            x += 10;
            return eng::Handle<eng::Transform>(&Marker(name, {x, 2, 0}));
        };
        // Adds the index to the name, so the entries of "ssTrophyCameraPositions" end in 0, 1 and
        // 2. A count of 0 gives an empty list and leaves x alone.
        const auto list = [&x](const char* name, int count) {
            std::vector<eng::Handle<eng::Transform>> markers;
            for (int i = 0; i < count; ++i) {
                x += 10;
                markers.emplace_back(&Marker(name + std::to_string(i), {x, 2, 0}));
            }
            return markers;
        };
        // The first entry spells out std::pair to give the whole list its type, and the bare
        // braces after it depend on that. Every field named must be a single transform handle; the
        // lists are filled below.
        for (auto [field, name] :
             {std::pair{&M::mainMenuCameraPosition, "mainMenuCameraPosition"},
              {&M::mainMenuCameraTarget, "mainMenuCameraTarget"},
              {&M::teamSelectCameraPosition, "teamSelectCameraPosition"},
              {&M::teamSelectCameraTarget, "teamSelectCameraTarget"},
              {&M::coinCamPosition, "coinCamPosition"},
              {&M::championshipTeamsSelectCameraPosition, "championshipTeamsSelectCameraPosition"},
              {&M::championshipTeamsSelectTargetPosition, "championshipTeamsSelectTargetPosition"},
              {&M::optionsMenuCameraPosition, "optionsMenuCameraPosition"},
              {&M::optionsMenuCameraTarget, "optionsMenuCameraTarget"},
              {&M::audioOptionsCameraPosition, "audioOptionsCameraPosition"},
              {&M::audioOptionsCameraTarget, "audioOptionsCameraTarget"},
              {&M::rearViewOptionsCameraPosition, "rearViewOptionsCameraPosition"},
              {&M::rearViewOptionsCameraTarget, "rearViewOptionsCameraTarget"},
              {&M::inGameStandingsOptionsCameraPosition, "inGameStandingsOptionsCameraPosition"},
              {&M::inGameStandingsOptionsCameraTarget, "inGameStandingsOptionsCameraTarget"},
              {&M::qualityOptionsCameraPosition, "qualityOptionsCameraPosition"},
              {&M::qualityOptionsCameraTarget, "qualityOptionsCameraTarget"},
              {&M::resolutionOptionsCameraPosition, "resolutionOptionsCameraPosition"},
              {&M::resolutionOptionsCameraTarget, "resolutionOptionsCameraTarget"},
              {&M::engineOptionsCameraPosition, "engineOptionsCameraPosition"},
              {&M::engineOptionsCameraTarget, "engineOptionsCameraTarget"},
              {&M::wheelOptionsCameraPosition, "wheelOptionsCameraPosition"},
              {&M::wheelOptionsCameraTarget, "wheelOptionsCameraTarget"},
              {&M::mainTrophyCameraPosition, "mainTrophyCameraPosition"},
              {&M::mainTrophyCameraTarget, "mainTrophyCameraTarget"}})
            menu.*field = one(name);
        menu.cameraPositions = list("cameraPositions", kCarsPerTeam);
        // The 2 stands for TrackA and TrackB in BuildMenu; another track there needs another
        // position and target here.
        menu.trackSelectionCameraPositions = list("trackSelectionCameraPositions", 2);
        menu.trackSelectionCameraTargets = list("trackSelectionCameraTargets", 2);
        // Positions and targets of a class are paired by index, so both lists of each pair take
        // the same count.
        menu.supersChampSelectionCameraPositions = list("supersChampPositions", kChampionships);
        menu.supersChampSelctionCameraTargets = list("supersChampTargets", kChampionships);
        menu.derbyChampSelectionCameraPositions = list("derbyChampPositions", kChampionships);
        menu.derbyChampSelctionCameraTargets = list("derbyChampTargets", kChampionships);
        menu.ssTrophyCameraPositions = list("ssTrophyCameraPositions", kChampionships);
        menu.ssTrophyCameraTargets = list("ssTrophyCameraTargets", kChampionships);
        menu.derbyTrophyCameraPositions = list("derbyTrophyCameraPositions", kChampionships);
        menu.derbyTrophyCameraTargets = list("derbyTrophyCameraTargets", kChampionships);
        // Three separate sets of stands, each with room for a full team, so the player's and the
        // opponent's cars can be shown without sharing a place.
        menu.vehiclePositions = list("vehiclePositions", kCarsPerTeam);
        menu.playerTeamSelectVehiclePositions = list("playerStands", kCarsPerTeam);
        menu.opponentTeamSelectVehiclePositions = list("opponentStands", kCarsPerTeam);
    }
};

}  // namespace Vrek::testing
