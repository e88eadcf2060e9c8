#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/car_control.h"

namespace Vrek {

class Statistics;

// The race scene's heads-up display: the panels by race state, the race texts by race type, the
// speedometer, the indicators and flags, the standings, the two-team line-up on the grid, the
// one-line race messages with their queue, and the screen fades. It only reads the race; the race
// calls it to switch panels and set its countdown, finish and failure texts. Every widget is
// optional: what the scene does not provide is skipped. One class across several source files by
// topic (panels, texts, vehicle display, messages and fades; results and post-race panels).
class RaceUI : public eng::Component {
public:
    using TextRef = eng::Handle<eng::Text>;
    using ImageRef = eng::Handle<eng::Image>;
    using PanelRef = eng::Handle<eng::Entity>;

    // One row of a grid, standings or results table; any cell may be absent.
    struct RacerInfoUI {
        TextRef position;
        TextRef name;
        TextRef vehicleName;
        TextRef bestLapTime;
        TextRef totalTime;
        TextRef points;
        TextRef team;
        TextRef progress;
    };

    struct RacingUI {
        TextRef rank;
        TextRef lap;
        TextRef currentLapTime;
        TextRef previousLapTime;
        TextRef bestLapTime;
        TextRef totalTime;
        TextRef countdown;
        TextRef raceInfo;
        TextRef finishedText;
        std::vector<RacerInfoUI> inRaceStandings;
        eng::Color playerColor{0, 1, 0, 1};
        eng::Color normalColor{1, 1, 1, 1};
        TextRef wrongwayText;
        ImageRef wrongwayImage;
        ImageRef whiteFlagImage;
        ImageRef redFlagImage;
        ImageRef greenFlagImage;
        ImageRef engineLightImage;
        std::string whiteEngine;
        std::string orangeEngine;
        std::string redEngine;
    };

    struct DriftingUI {
        PanelRef driftPanel;
        TextRef totalDriftPoints;
        TextRef currentDriftPoints;
        TextRef driftMultiplier;
        TextRef driftStatus;
        TextRef goldPoints;
        TextRef silverPoints;
        TextRef bronzePoints;
    };

    struct DriftResults {
        TextRef totalPoints;
        TextRef driftRaceTime;
        TextRef bestDrift;
        TextRef longestDrift;
        ImageRef gold;
        ImageRef silver;
        ImageRef bronze;
    };

    struct VehicleUI {
        TextRef currentSpeed;
        TextRef currentGear;
        ImageRef nitroBar;
        eng::Handle<eng::TextMesh> speedText3D;
        eng::Handle<eng::TextMesh> gearText3D;
        std::string speedUnit;
        TextRef stalledText;
        eng::Handle<eng::RectTransform> needle;
        float minNeedleAngle = -20;
        float maxNeedleAngle = 220;
        float rotationMultiplier = 0.85f;
        float needleRotation = 0;
    };

    struct Rewards {
        TextRef rewardCurrency;
        TextRef rewardVehicle;
        TextRef rewardTrack;
    };

    // The scene the exit control loads: the main menu.
    static constexpr std::string_view kMainMenuScene = "MainMenu25";
    static constexpr std::string_view kWrongWay = "Wrong Way!";
    static constexpr std::string_view kStalled = "You've Stalled!";
    static constexpr float kQueuedMessageSeconds = 2;
    static constexpr float kDriftMessageSeconds = 2;

    static eng::Handle<RaceUI> instance;

    eng::Handle<Statistics> player;
    PanelRef startingGridPanel;
    std::vector<RacerInfoUI> startingGrid;
    PanelRef championshipGridPanel;
    ImageRef team1Logo;
    ImageRef team2Logo;
    TextRef team1Name;
    TextRef team2Name;
    std::vector<TextRef> teams1Numbers;
    std::vector<TextRef> teams1Names;
    std::vector<TextRef> teams2Numbers;
    std::vector<TextRef> teams2Names;
    PanelRef racePanel;
    PanelRef pausePanel;
    PanelRef championshipPausePanel;
    PanelRef controlUIPanel;
    PanelRef inRaceStandingsPanel;
    RacingUI racingUI;
    DriftingUI driftUI;
    VehicleUI vehicleUI;
    PanelRef failRacePanel;
    TextRef failTitle;
    TextRef failReason;
    PanelRef raceCompletePanel;
    PanelRef raceResultsPanel;
    PanelRef driftResultsPanel;
    PanelRef championshipResultsPanel;
    std::vector<RacerInfoUI> raceResults;
    DriftResults driftResults;
    Rewards rewardTexts;
    ImageRef winningTeamLogo;
    TextRef winningTeamName;
    eng::Handle<eng::Button> retireButton;
    TextRef retireButtonText;
    eng::Handle<eng::Button> restartButton;
    TextRef restartButtonText;
    PanelRef noRestartsPromptPanel;
    PanelRef replayPanel;
    ImageRef progressBar;
    PanelRef setupsPanel;
    // The frame the rear-view mirror's picture shows in; the mirror camera shows it while it draws.
    PanelRef rearViewMirror;
    ImageRef screenFade;
    float fadeSpeed = 0.5f;
    bool fadeOnStart = true;
    bool fadeOnExit = true;
    std::string menuScene{kMainMenuScene};
    std::vector<std::string> raceInfos;
    bool displayRewardsPanel = false;
    bool playerRetired = false;
    std::vector<eng::Handle<eng::Entity>> driversResultsClone;

    // Creation, start and panels (race_ui.cpp).
    void Awake() override;
    void Start() override;
    void Update() override;
    void UpdateUIPanels();
    void RefreshInRaceStandings();
    void DisableRacePanelChildren();
    void SetCountDownText(std::string_view value);
    void SetFinishedText(std::string_view word);
    void SetFailRace(std::string_view title, std::string_view reason);
    void EngineLightOnOff();
    // Race rewards are recorded by the race but never shown on the HUD.
    void SetRewardText(std::string_view currency, std::string_view vehicleUnlock,
                       std::string_view trackUnlock);
    // Starts the race's countdown from the grid panel's start control, as a routine of the HUD.
    void StartCountDown(float time);
    // The pause controls: pause, or resume a paused race.
    void PauseResume();
    // The player gives up this race; the driving controls stay hidden from now on.
    void RetireFromRaceUI();
    void CarSetups();
    void ExitCarSetups();
    void ShowStartingGrid();

    // Race texts by race type and by race state (race_ui_texts.cpp).
    void UpdateRaceTypeTexts();
    void UpdateRaceStateTexts();
    void ShowTeamLineUp();
    void UpdateInRaceStandings();
    void UpdateWrongWay();
    void UpdateFlags(bool withWhiteFlag);
    void UpdateEngineLight();

    // Speedometer, gear and indicators of the player's car (race_ui_vehicle.cpp).
    void UpdateVehicleDisplay();
    // The needle's angle for a speed in m/s, as the display turns it.
    float NeedleAngle(float metresPerSecond) const;

    // Messages and fades (race_ui_messages.cpp).
    void ShowRaceInfo(std::string_view info, float time, eng::Color c);
    eng::Routine RaceInfo(std::string info, float time, eng::Color c);
    void ShowDriftRaceInfo(std::string_view info, eng::Color c);
    eng::Routine ScreenFadeOut(float speed);
    // Fades to black, then loads `scene`; an unknown scene is refused before the fade starts.
    eng::Routine ScreenFadeIn(float speed, std::string scene);
    // False (and a logged error) when no scene of that name is registered.
    static bool CanLoadScene(std::string_view scene);

    // Results and the race-end controls (race_ui_results.cpp). Once one of Restart, Exit and
    // ChampionshipContinue has issued a scene change, the others do nothing.
    void ShowRaceResults();
    void Restart();
    void RestartsNotAllowed();
    void CloseNoRestartsPanel();
    void Exit();
    void ChampionshipContinue();
    void WatchReplay();
    void SimulateRaceFinish();
    // The team name the results table shows for a team code; empty for a code it does not know.
    static std::string_view TeamName(std::string_view trackCode);

private:
    void FindPlayer();
    void ClearTexts();
    void ConfigureByRaceType();
    void ShowStandingsByOption();
    eng::Routine DriftRaceInfo(std::string info, eng::Color c);

    // Results helpers (race_ui_results.cpp).
    void FillResultsRow(const RacerInfoUI& row, const Statistics& car, int rankerIndex) const;
    bool LeaveFor(const std::string& scene);
    eng::Routine ExitAfterFade();

    eng::RoutineRef driftMessage_;
    bool leavingScene_ = false;
    // The player's car's vehicle audio, found with the player, for the gear display.
    eng::Handle<VehicleAudioControl> playerAudio_;
};

}  // namespace Vrek
