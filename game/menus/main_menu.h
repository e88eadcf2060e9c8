#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/championships/teams_championship_data.h"
#include "game/championships/teams_drivers.h"
#include "game/common/car_control.h"
#include "game/race/race_types.h"

namespace eng {
class SaveBatch;
}

namespace Vrek {

class CoinFlip;

// The main menu scene: a showroom the camera flies through, one screen value, and the panels of
// that screen re-applied every frame, so what is shown is always a function of the screen and the
// menu's data. One class across several files: the screen machine (this header's first block),
// its panels and camera, the quick race set-up, the settings, and the championship and progress
// screens.
class MainMenu : public eng::Component {
public:
    enum class State : int32_t {
        Main = 0,
        Backup = 2,
        About = 3,
        TeamSelect = 4,
        VehicleSelect = 5,
        TrackSelect = 6,
        Loading = 7,
        CoinFlip = 8,
        ChampionshipTeamSelect = 9,
        ChampionshipVehicleSelect = 10,
        ChampionshipSelect = 11,
        ChampionshipDerbySelect = 12,
        ChampionshipInProgress = 13,
        Options = 14,
        ControlAssistOptions = 15,
        AudioOptions = 16,
        RearViewOption = 17,
        InGameStandingsOption = 18,
        QualityOption = 19,
        ResolutionOption = 20,
        EngineOption = 21,
        WheelOption = 22,
        Trophies = 23,
        SSTrophies = 24,
        DerbyTrophies = 25,
        ChooseQuickClass = 26,
        ChooseChampsClass = 27,
    };

    // One car of a team in the showroom.
    struct TeamsVehicle {
        std::string number;
        std::string name;
        std::string resourceName;  // the car template under "PlayerVehicles/"
        eng::Handle<eng::Transform> vehicle;
        int price = 0;
        bool unlocked = false;
    };

    // One selectable team; its asset's name is the team's name in every text and key.
    struct MenuTeams {
        eng::Handle<TeamsDrivers> teamData;
        std::string resourceName;
        int price = 0;
        bool unlocked = false;
        eng::Handle<eng::Texture> smallTeamImage;
        eng::Handle<eng::Texture> teamLogo;
        std::vector<TeamsVehicle> menuVehicles;  // in the order of the team's racers
    };

    // One track; its scene in the evening and at night adds "Sunset" or "Night" to sceneName.
    struct MenuTrack {
        std::string name;
        std::string trackLength;
        std::string trackLocation;
        std::string trackSurface;
        eng::Handle<eng::Texture> image;
        std::string sceneName;
        RaceType raceType = RaceType::Circuit;
        AiDifficulty aiDifficulty = AiDifficulty::Meduim;
        int laps = 3;
        int aiCount = 4;
        int dayornight = 0;
        bool dontUseRedLights = false;
        bool dontGetAgro = false;
        int placeInMenu = 0;
        int price = 0;
        bool unlocked = false;
    };

    static eng::Handle<MainMenu> instance;

    // Screen value and selection.
    State state = State::Main;
    int teamsIndex = 0;
    int opponentIndex = 1;
    int vehicleIndex = 0;
    int trackIndex = 0;
    int championshipIndex = 0;
    int ssTrophyIndex = 0;
    int derbyTrophyIndex = 0;
    bool choseDerbyTeams = false;
    bool leftArrowPressed = false;
    bool rightArrowPressed = false;
    int timeOfDay = 0;  // 0 day, 1 sunset, 2 night
    bool choseHeads = false;
    bool playerPole = false;
    float numberTeamsUnlocked = 0;

    // Menu lists.
    std::vector<MenuTeams> menuTeams;
    std::vector<MenuTeams> derbyTeams;
    std::vector<MenuTrack> menuTracks;
    std::vector<eng::Handle<TeamsChampionshipData>> championshipsData;
    std::vector<eng::Handle<TeamsChampionshipData>> derbyChampionshipsData;

    // Camera.
    eng::Handle<eng::Camera> mainCamera;
    eng::Handle<eng::Transform> cameraTarget;
    float moveSpeed = 1;
    float rotateSpeed = 1;
    eng::Quat newRot;
    eng::Vec3 relPos;

    // Camera markers: where the camera goes, and what it looks at.
    eng::Handle<eng::Transform> mainMenuCameraPosition;
    eng::Handle<eng::Transform> mainMenuCameraTarget;
    eng::Handle<eng::Transform> teamSelectCameraPosition;
    eng::Handle<eng::Transform> teamSelectCameraTarget;
    std::vector<eng::Handle<eng::Transform>> cameraPositions;  // one per car of a team
    std::vector<eng::Handle<eng::Transform>> trackSelectionCameraPositions;
    std::vector<eng::Handle<eng::Transform>> trackSelectionCameraTargets;
    eng::Handle<eng::Transform> coinCamPosition;
    eng::Handle<eng::Transform> championshipTeamsSelectCameraPosition;
    eng::Handle<eng::Transform> championshipTeamsSelectTargetPosition;
    std::vector<eng::Handle<eng::Transform>> supersChampSelectionCameraPositions;
    std::vector<eng::Handle<eng::Transform>> supersChampSelctionCameraTargets;
    std::vector<eng::Handle<eng::Transform>> derbyChampSelectionCameraPositions;
    std::vector<eng::Handle<eng::Transform>> derbyChampSelctionCameraTargets;
    eng::Handle<eng::Transform> optionsMenuCameraPosition;
    eng::Handle<eng::Transform> optionsMenuCameraTarget;
    eng::Handle<eng::Transform> audioOptionsCameraPosition;
    eng::Handle<eng::Transform> audioOptionsCameraTarget;
    eng::Handle<eng::Transform> rearViewOptionsCameraPosition;
    eng::Handle<eng::Transform> rearViewOptionsCameraTarget;
    eng::Handle<eng::Transform> inGameStandingsOptionsCameraPosition;
    eng::Handle<eng::Transform> inGameStandingsOptionsCameraTarget;
    eng::Handle<eng::Transform> qualityOptionsCameraPosition;
    eng::Handle<eng::Transform> qualityOptionsCameraTarget;
    eng::Handle<eng::Transform> resolutionOptionsCameraPosition;
    eng::Handle<eng::Transform> resolutionOptionsCameraTarget;
    eng::Handle<eng::Transform> engineOptionsCameraPosition;
    eng::Handle<eng::Transform> engineOptionsCameraTarget;
    eng::Handle<eng::Transform> wheelOptionsCameraPosition;
    eng::Handle<eng::Transform> wheelOptionsCameraTarget;
    eng::Handle<eng::Transform> mainTrophyCameraPosition;
    eng::Handle<eng::Transform> mainTrophyCameraTarget;
    std::vector<eng::Handle<eng::Transform>> ssTrophyCameraPositions;
    std::vector<eng::Handle<eng::Transform>> ssTrophyCameraTargets;
    std::vector<eng::Handle<eng::Transform>> derbyTrophyCameraPositions;
    std::vector<eng::Handle<eng::Transform>> derbyTrophyCameraTargets;

    // Screen panels.
    eng::Handle<eng::Entity> mainPanel;
    eng::Handle<eng::Entity> backupPanel;
    eng::Handle<eng::Entity> aboutPanel;
    eng::Handle<eng::Entity> chooseQuickClassPanel;
    eng::Handle<eng::Entity> chooseChampsClassPanel;
    eng::Handle<eng::Entity> teamSelectPanel;
    eng::Handle<eng::Entity> carSelectPanel;
    eng::Handle<eng::Entity> trackSelectPanel;
    eng::Handle<eng::Entity> coinFilpPanel;
    eng::Handle<eng::Entity> championshipTeamSelectPanel;
    eng::Handle<eng::Entity> championshipVehicleSelectPanel;
    eng::Handle<eng::Entity> championshipSelectPanel;
    eng::Handle<eng::Entity> continueChampionshipPanel;
    eng::Handle<eng::Entity> controlAssistPanel;
    eng::Handle<eng::Entity> optionsPanel;
    eng::Handle<eng::Entity> audioOptionsPanel;
    eng::Handle<eng::Entity> rearViewOptionsPanel;
    eng::Handle<eng::Entity> inGameStandingsOptionsPanel;
    eng::Handle<eng::Entity> qualityOptionsPanel;
    eng::Handle<eng::Entity> resolutionOptionsPanel;
    eng::Handle<eng::Entity> engineOptionsPanel;
    eng::Handle<eng::Entity> wheelOptionsPanel;
    eng::Handle<eng::Entity> trophiesPanel;
    eng::Handle<eng::Entity> mainTrophiesPanel;
    eng::Handle<eng::Entity> backButtonPanel;
    // Overlays shown over any screen; the screen machine leaves them alone.
    eng::Handle<eng::Entity> promptPanel;
    eng::Handle<eng::Entity> winningPanel;
    // The purchase prompt's texts and buttons, rewired for each prompt.
    eng::Handle<eng::Text> promptTitle;
    eng::Handle<eng::Text> promptText;
    eng::Handle<eng::Button> accept;
    eng::Handle<eng::Button> cancel;
    // The winnings overlay's texts.
    eng::Handle<eng::Text> winningCredits;
    eng::Handle<eng::Text> winningChampionship;
    // The trophy cabinet: one trophy object per championship of each list, in list order.
    std::vector<eng::Handle<eng::Entity>> NZSuperstockTrophies;
    std::vector<eng::Handle<eng::Entity>> derbyTrophies;

    // Widgets the screens share.
    eng::Handle<eng::Text> playerCurrency;
    eng::Handle<eng::Text> itemPriceText;
    eng::Handle<eng::Entity> lockImage;
    eng::Handle<eng::Entity> quickTeamsLockImage;
    eng::Handle<eng::Text> championshipLockedText;
    eng::Handle<eng::Text> trophyNameText;
    eng::Handle<eng::Entity> selectTeamButton;
    eng::Handle<eng::Entity> buyTeamButton;
    eng::Handle<eng::Entity> selectTrackButton;
    eng::Handle<eng::Entity> buyTrackButton;
    eng::Handle<eng::Entity> selectChampTeamButton;
    eng::Handle<eng::Entity> buyChampTeamButton;
    eng::Handle<eng::Entity> selectChampionshipButton;
    eng::Handle<eng::Toggle> musicToggle;
    eng::Handle<eng::Toggle> SFXToggle;

    // Quick race widgets and showroom stands.
    eng::Handle<eng::Text> trackName;
    eng::Handle<eng::Text> teamName;
    eng::Handle<eng::Image> teamLogo;
    eng::Handle<eng::Text> opponentTeamName;
    eng::Handle<eng::Image> opponentTeamLogo;
    eng::Handle<eng::Image> opponentTeamWallLogo;
    eng::Handle<eng::Image> championshipTeamLogo;
    eng::Handle<CoinFlip> coin;
    std::vector<eng::Handle<eng::Transform>> vehiclePositions;
    std::vector<eng::Handle<eng::Transform>> playerTeamSelectVehiclePositions;
    std::vector<eng::Handle<eng::Transform>> opponentTeamSelectVehiclePositions;

    // Championship widgets.
    eng::Handle<eng::Image> championshipLogo;
    eng::Handle<eng::Text> championshipName;

    // Settings widgets.
    eng::Handle<eng::Slider> steeringAssistanceSlider;
    eng::Handle<eng::Slider> musicVolumeSlider;
    bool rearviewEnabled = true;
    bool inRaceStandings = true;
    eng::Handle<eng::Text> rearViewMirrorText;
    eng::Handle<eng::Text> inRaceStandingsText;
    eng::Handle<eng::Texture> tickImage;
    eng::Handle<eng::Texture> crossImage;
    eng::Handle<eng::Image> rearViewMirrorTickCross;
    eng::Handle<eng::Image> inRaceStandingsTickCross;
    eng::Handle<eng::Image> qualityLowTick;
    eng::Handle<eng::Image> qualityMedTick;
    eng::Handle<eng::Image> qualityHighTick;
    eng::Handle<eng::Image> resolutionLowTick;
    eng::Handle<eng::Image> resolutionMedTick;
    eng::Handle<eng::Image> resolutionHighTick;
    eng::Handle<eng::Image> engineLowTick;
    eng::Handle<eng::Image> engineMedTick;
    eng::Handle<eng::Image> engineHighTick;
    eng::Handle<eng::Image> wheelLowTick;
    eng::Handle<eng::Image> wheelMedTick;
    eng::Handle<eng::Image> wheelHighTick;

    // Screen machine (main_menu.cpp).
    void Awake() override;
    void Start() override;
    void Update() override;
    void ButtonSFX();
    void BackupRestore();
    void About();
    void Options();
    void ControlAssistanceOptions();
    void AudioOptions();
    void RearViewMirrorOptions();
    void InGameStandingsOptions();
    void QualityOptions();
    void ResolutionOptions();
    void EngineOptions();
    void WheelOptions();
    void ChooseQuickRaceClass();
    void ChooseChampClass();
    void TrophiesScreen();
    void SuperstockTrophiesScreen();
    void DerbyTrophiesScreen();
    void Back();
    void NextArrow();
    void PreviousArrow();
    // Where `Back` goes from a state.
    static State BackFrom(State from);

    // Panels and camera (main_menu_panels.cpp).
    void UpdateUI();
    // The marker the camera flies to in the current state; null in the states without one.
    eng::Transform* CameraMarker();
    void CameraStep(float frameTime);
    // A bounds-checked entry of a marker array: null, with one logged error, outside it.
    eng::Transform* Marker(const std::vector<eng::Handle<eng::Transform>>& markers, int index,
                           std::string_view listName);

    // Quick race set-up (main_menu_quick_race.cpp, main_menu_showroom.cpp).
    void ChooseSSQuickRace();
    void ChooseDerbyQuickRace();
    void QuickRace();
    void SelectTrackDay(bool on);
    void SelectTrackSunset(bool on);
    void SelectTrackNight(bool on);
    void SelectTrack();
    void NextOpponentArrow();
    void PreviousOpponentArrow();
    void SelectTeam();
    void ChooseVehicle();
    void AddPlayerVehicle();
    void CoinFlipScreen();
    void ChooseHeads();
    void ChooseTails();
    void HeadsOrTails();
    void StartQuickRace();
    void Play();
    void AllocateGrids();
    void CycleTracks();
    void CycleTeams();
    void CycleOpponentTeams();
    void CycleVehicles();
    void LoadTeamsVehicles();
    void LoadOpponentTeamsVehicles();
    // The scene the selected track is raced in at the chosen time of day; empty for a time of day
    // outside 0 to 2.
    std::string QuickRaceSceneName() const;
    // The team list of the chosen class.
    std::vector<MenuTeams>& ClassTeams() { return choseDerbyTeams ? derbyTeams : menuTeams; }
    const std::vector<MenuTeams>& ClassTeams() const {
        return choseDerbyTeams ? derbyTeams : menuTeams;
    }
    bool RaceLoadPending() const { return raceLoadPending_; }

    // Settings (main_menu_settings.cpp).
    void InitialSettings();
    void EnableRearView();
    void EnableInRaceStandings();
    void SetGraphicsQuality(int level);
    void SetScreenResolution(int value);
    void SetEngineDamage(int level);
    void SetWheelDamage(int level);
    void SaveAssistanceSettings();
    void TurnOnOffMusic();
    void TurnOnOFFSFX();
    void SetMusicVolume();

    // Championship screens (main_menu_championships.cpp).
    void ChooseSSChamps();
    void ChooseDerbyChamps();
    void Championship();
    void SelectChampionshipTeam();
    void ChooseChampionshipVehicle();
    void StartChampionship();
    void NewChampionship();
    void ContinueChampionship();
    void CycleChampionshipTeams();
    void CycleChampionships();
    void DeleteChampionshipInProgressData();
    // The championship list of the chosen class.
    const std::vector<eng::Handle<TeamsChampionshipData>>& ClassChampionships() const {
        return choseDerbyTeams ? derbyChampionshipsData : championshipsData;
    }

    // Credits, purchases, winnings and trophies (main_menu_progress.cpp).
    void Buy();
    void AcceptPrompt();
    void ClosePromptPanel();
    void CreatePromptPanel(std::string_view title, std::string_view prompt);
    void CloseWinningPanel();
    void CheckForUnlockedVehiclesAndTracks();
    void LoadTrophies();
    void ShowTrophies();
    void NewTracksCheckUnlocked();
    void ShowWinningRewards();
    // Both stage what they store in `with`, the payout's one write.
    void UnlockWinningChampionship(eng::SaveBatch& with);
    void UnlockWinningTrophy(eng::SaveBatch& with);
    void ReloadAfterRestore();
    // Whether the purchase prompt or the winnings overlay is open; the screens under them wait.
    bool OverlayShown() const;

private:
    // Bounds-checked entries of the menu's lists and marker arrays: an index outside its list
    // gives null and logs one error (once per list and index, not every frame).
    template <class List>
    auto Entry(List& list, int index, std::string_view listName) -> decltype(&list[0]);
    MenuTeams* SelectedTeam();
    MenuTeams* OpponentTeam();
    MenuTrack* SelectedTrack();
    TeamsVehicle* SelectedVehicle();
    void ReportIndex(std::string_view listName, int index, size_t size);

    // Start steps (main_menu.cpp).
    void CopyPlayerName();
    void LoadMenuData();
    void ShowPendingWinnings();
    void RefreshLists();
    void StartMenuMusic();
    void MirrorSoundToggles();
    void GoTo(State next);
    void StepArrow(int step);
    // Next (step 1) or previous (-1) within a list of `count`, wrapping at both ends.
    static void StepIndex(int& index, size_t count, int step);
    size_t TrophyCount(bool derby) const;

    // Panels (main_menu_panels.cpp).
    struct LockLook {
        bool lock = false;
        bool quickTeamsLock = false;
        std::optional<std::string> price;  // empty: the price text stays as it is
    };
    void ShowLocked(LockLook& look, bool locked, bool quickTeamScreen, int price);
    void ApplyScreenDetails(LockLook& look);
    bool ApplyChampionshipScreen(const std::vector<eng::Handle<TeamsChampionshipData>>& list);
    void ApplyTrophyName(const std::vector<eng::Handle<TeamsChampionshipData>>& list, int index,
                         std::string_view listName);

    // Quick race helpers (main_menu_quick_race.cpp).
    void ChooseClass(bool derby);
    void SeparateTeams(int& index, int other);
    MenuTeams* ClaimSelectedTeam();
    void BringIndexesIntoClass();
    bool ClassHasOpponents();
    bool CanStartRace(const std::string& scene);
    eng::Routine LoadScene();
    void LoadRaceScene();

    // Settings helpers (main_menu_settings.cpp).
    void ShowSwitch(eng::Image* marker, eng::Text* caption, bool on, std::string_view enabledText,
                    std::string_view disabledText);
    void ShowLevel(eng::Image* low, eng::Image* med, eng::Image* high, int level);
    void ShowMarker(eng::Image* marker, bool chosen);

    // Championship helpers (main_menu_championships.cpp).
    bool CanLeaveForTheHub() const;
    // Why the saved championship cannot be continued; empty when it can. Reads the save only.
    std::string ContinueProblem(const TeamsChampionshipData*& championship) const;
    void CreateChampionshipCarrier(const eng::Handle<TeamsChampionshipData>& championship,
                                   bool derby);

    // Purchase helpers (main_menu_progress.cpp).
    enum class Purchase { Nothing, Team, Track, Championship };
    struct PendingPurchase {
        Purchase item = Purchase::Nothing;
        State state = State::Main;
        bool derby = false;
        int index = 0;
    };
    struct PurchaseItem {
        std::string key;  // its unlock flag
        int price = 0;
        bool* unlocked = nullptr;
    };
    std::optional<PurchaseItem> ItemOf(const PendingPurchase& purchase);
    void RewirePrompt(bool canBuy);
    void TellNotSaved(std::string_view what);

    std::set<std::string> reportedIndexes_;
    bool raceLoadPending_ = false;
    bool leavingForTheHub_ = false;
    PendingPurchase pendingPurchase_;
};

}  // namespace Vrek

namespace Vrek {

template <class List>
auto MainMenu::Entry(List& list, int index, std::string_view listName) -> decltype(&list[0]) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[index];
    ReportIndex(listName, index, list.size());
    return nullptr;
}

}  // namespace Vrek
