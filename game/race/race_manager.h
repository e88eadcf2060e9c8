#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/platform/service_event.h"
#include "engine/render/material.h"
#include "game/common/car_control.h"
#include "game/common/race_rewards.h"
#include "game/race/race_types.h"

namespace Vrek {

class Statistics;
class QuickRaceManager;
class QelChampionshipManager;
class TeamsDrivers;

// The hub of one race in a track scene: the race's definition, the hand-off from the menus, the
// race state and the flags the HUD, the AI and the cars read every frame. One class across
// several source files, one per topic.
class RaceManager : public eng::Component {
public:
    using RaceType = Vrek::RaceType;
    using RaceState = Vrek::RaceState;
    using TimerType = Vrek::TimerType;

    static eng::Handle<RaceManager> instance;

    // The race itself. The track scene and the hand-off from the menus (DataLoader, on the first
    // frame) set these; the grid may take the player's slot into playerStartRank. Read by the
    // cars' Statistics, the HUD and the AI all race long.
    AiDifficulty aiDifficulty = AiDifficulty::Custom;
    RaceType _raceType = RaceType::Circuit;
    // Set in Awake from the quick race's class.
    bool isDemoDerby = false;
    int totalLaps = 3;
    int totalRacers = 4;
    int playerStartRank = 4;
    PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Randomized;
    AISpawnType _aiSpawnType = AISpawnType::Randomized;
    TimerType timerType = TimerType::CountUp;
    bool timeLimit = false;
    int countdownFrom = 3;
    float countdownDelay = 3;
    float initialCheckpointTime = 10;
    float driftTimeLimit = 60;
    // Knock-out races: seconds between two eliminations.
    float eliminationTime = 30;
    // 1: a stranded car neither stops the race nor is knocked out (the hand-off's setting).
    int dontUseRedLights = 0;
    float goldDriftPoints = 10000;
    float silverDriftPoints = 5000;
    float bronzeDriftPoints = 1000;
    // Credits by finishing place, from 1st.
    std::vector<RaceRewards> raceRewards;
    bool loadRacePreferences = false;

    // The scene's wiring, set once by the track scene: its paths and spawn points, the car and
    // marker templates the grid copies, the derby's extra and dropped brake points (the brake
    // zones).
    eng::Handle<eng::Transform> pathContainer;
    eng::Handle<eng::Transform> derbyPathContainer;
    eng::Handle<eng::Transform> spawnpointContainer;
    eng::Handle<eng::Transform> derbySpawnPointContainer;
    eng::Handle<eng::Transform> spawnpointContainerInfield;
    eng::Handle<eng::Transform> checkpointContainer;
    eng::Handle<eng::Transform> timeTrialStartPoint;
    std::vector<eng::Handle<eng::Entity>> additionalDerbyBrakePoints;
    std::vector<eng::Handle<eng::Entity>> removeDerbyBrakePoints;
    // The player's car; DataLoader swaps in the one chosen in the menus.
    eng::Handle<eng::Entity> playerCar;
    std::vector<eng::Handle<eng::Entity>> opponentCars;
    eng::Handle<eng::Entity> playerPointer;
    eng::Handle<eng::Entity> opponentPointer;
    eng::Handle<eng::Entity> racerName;
    // The two teams' grid slots; the pole team (playerPole, set in Awake) takes grids1.
    std::array<int, 4> grids1{0, 3, 4, 7};
    std::array<int, 4> grids2{1, 2, 5, 6};
    bool playerPole = true;
    // The ghost car's look: `ghostMaterial` on every slot, or else `ghostShader` (a shader name;
    // empty takes the transparent default) at `ghostAlpha`.
    bool enableGhostVehicle = true;
    bool useGhostMaterial = false;
    std::string ghostShader;
    eng::Handle<eng::Material> ghostMaterial;
    float ghostAlpha = 0.3f;

    // Options, set by the track scene (and playerName by DataLoader).
    std::string playerName = "You";
    bool assignAiRacerNames = true;
    bool assignPlayerName = true;
    bool allowDuplicateRacers = false;
    bool showRacerNames = true;
    bool showRacerPointers = true;
    bool showRaceInfoMessages = true;
    bool showStartingGrid = false;
    bool forceWrongwayRespawn = false;
    bool enableReplay = true;
    bool autoStartReplay = false;
    bool timeTrialAutoDrive = true;
    bool continueAfterFinish = true;

    // The field, made by the manager while spawning; the AI, the HUD and the results read it.
    std::vector<eng::Handle<eng::Transform>> spawnpoints;
    std::vector<eng::Handle<eng::Transform>> spawnpointsInfield;
    // Infield points handed out so far; tows go to the next.
    int infieldPointNumber = 0;
    eng::Handle<eng::TextAsset> opponentNames;
    std::vector<std::string> opponentNamesList;
    // The spawned cars, the AI's first and the player's last.
    std::vector<eng::Handle<eng::Entity>> allDrivers;
    std::vector<eng::Handle<Statistics>> allRacers;
    // The single-driver championship's cars (empty in a quick race); the rank manager hands them
    // the live cars' ranks by driver name.
    std::vector<eng::Handle<Statistics>> racerList;
    std::vector<eng::Handle<Statistics>> championshipList;
    // In a single-driver championship: the cars placed 1 to 6 in its standings (the AI's first
    // attack candidates), and their records.
    std::vector<eng::Handle<eng::Entity>> qeltop6Racers;
    std::vector<eng::Handle<eng::Entity>> qeltop6RacersNames;
    // Elimination races: the cars not yet eliminated.
    std::vector<eng::Handle<Statistics>> eliminationList;
    eng::Handle<PlayerInputControl> playersVehicleInput;
    eng::Handle<eng::Entity> activeGhostCar;

    // The race's state and flags, written only by the manager (start, stoppages, finish, points);
    // the HUD, the AI, the cameras and the cars' input read them every frame.
    RaceState _raceState = RaceState::StartingGrid;
    bool startCountdown = false;
    bool aboutToStart = false;
    int currentCountdownTime = 0;
    float countdownTimer = 1;
    bool raceStarted = false;
    // The player's race is over (finished, knocked out or retired).
    bool raceCompleted = false;
    // The first seconds after "GO" (counted in blockOnStartTimer), when the AI blocks off the grid.
    bool blockOnStart = false;
    float blockOnStartTimer = 0;
    bool canRev = false;
    float eliminationCounter = 0;
    // A stoppage: redLights from the first red until the green; the UI flags show the lights.
    bool redLights = false;
    bool redLightsUI = false;
    bool greenLightsUI = false;
    bool redLightsDelay = false;
    float redLightTimer = 0;
    float redLightDelayTimer = 0;
    float greenLightTimer = 0;
    // The running cars were placed after the player's finish.
    bool resultsSimulated = false;
    std::vector<eng::Handle<eng::Entity>> simulateDriversPositions;
    int highestFinishedDriverRank = 0;

    // Written by others, read by the HUD and the AI: the leader's laps (the cars' Statistics),
    // the player's engine damage (the player's input), the replay being watched (post-race UI).
    bool whiteFlag = false;
    bool chequeredFlag = false;
    bool threeLapsLeft = false;
    bool engineLightOrange = false;
    bool engineLightRed = false;
    bool watchingRace = false;

    // The player's name as saved in the preferences, read in Awake for the championships.
    std::string playerPrefsName;
    // Wins kept in the save data: loaded in Awake, counted at the finish.
    float raceWins = 0;
    float championshipWins = 0;
    float nzChampWins = 0;
    float teamWins = 0;

    // Definition and hand-off (race_manager.cpp).
    void Awake() override;
    void Start() override;
    void Update() override;
    void SwitchRaceState(RaceState state);
    void LoadAchievementProgress();
    // The set-up each race type makes before the first frame.
    void ApplyRaceTypeSetup();
    // "mm:ss:hh" (minutes, seconds, hundredths), the text of every race time.
    static std::string FormatTime(float seconds);

    // Grid and spawning (race_manager_grid.cpp).
    void SpawnTeamsRacers();
    void SpawnQuickRaceTeams();
    void RandomiseTeamsGrids();
    void ConfigureNodes();
    void InfieldSpawnPoints();
    void SetRacerPreferences();
    void LoadRacerNames();
    static std::string ReplaceString(std::string value, std::string_view toRemove);
    static int SetValue(int value, int limit);

    // Start (race_manager_start.cpp).
    void StartTheRace();
    // The start countdown; a second one (a double press on the grid) ends at once.
    eng::Routine Countdown(float delay);
    // Hands control to every car at "GO".
    void StartRace();
    eng::Routine GridBlockTimer();
    // The resume countdown after a pause, in real seconds.
    eng::Routine CountdownAfterPause();
    static eng::Routine WaitForRealSeconds(float seconds);

    // Stoppages and knock-outs (race_manager_stoppages.cpp).
    // Stops the race under red lights; ignored while a stoppage is pending or under red.
    void RedLightsStart();
    bool StoppagePending() const { return stoppage_.IsValid() && !stoppage_.IsDone(); }
    void KnockoutRacer(Statistics& racer);
    // Tows a stranded car to the next infield point at once, turned like `node` (its heading
    // when there is none). A car is towed once; nothing before the start.
    void RespawnRacer(eng::Transform& racer, const eng::Transform* node, float ignoreCollisionTime);
    // Tows a knocked-out car to the infield 2.5 s later, upright along its heading.
    void EndRaceSpawn(eng::Transform& racer);
    void CalculateEliminationTime();
    void AllOpponentsEliminated();
    // The last-ranked car that is still racing; null when there is none.
    Statistics* GetLastPlace() const;
    // The layer of every object below `root`, at any depth; `root` keeps its own.
    static void ChangeLayer(eng::Transform& root, std::string_view layerName);
    static void DisableRacerInput(const eng::Entity& racer);
    void CreateGhostVehicle(const eng::Entity& racer);
    // The player's car records its laps for the ghost car of a time trial.
    void AddGhostRecorder() const;
    void ChangeMaterial(eng::Entity& root) const;

    // Pause, retire and finish (race_manager_finish.cpp).
    void PauseRace();
    void RetireFromRace();
    // The end of the player's race; runs once.
    void EndRace(int rank);
    void AutoStartReplay();
    void CalculateRaceRewards(int position);

    void CalculateChampionshipRaceRewards(int position);

    // Standings and points (race_manager_points.cpp).
    // Raised after the championship positions change; cleared on engine reset.
    static eng::ServiceEvent<>& OnRacePositionsChange();
    // Adds one single-driver championship car: its record (the template's Statistics) joins
    // both lists with `points`, then the template is spawned at `position`. The player's slot
    // becomes playerStartRank.
    void SpawnChampionshipVehicle(const eng::Entity& vehicle, int position, int points,
                                  std::string_view name, bool isPlayer);
    void UpdateRacePositions();
    // Scores the race for the single-driver championship and hands every total over.
    void UpdateChampionshipPositions();
    void AddTop6Drivers();
    void SetRankForChampionshipRacer(std::string_view name, int rank);
    void UpdateChampionshipList();
    // Places the cars still running behind the last real finisher and scores both teams; runs
    // once per race.
    void SimulateFinishingPositions();
    void ShowTeamsChampsPointsForRace();
    void ShowWinningTeam();

private:
    // Grid helpers (race_manager_grid.cpp).
    bool BeginSpawning();
    // The pole team takes the first set; the player its fourth slot (kept in playerStartRank).
    const std::array<int, 4>& PlayerGridSet();
    const std::array<int, 4>& RivalGridSet() const;
    void CollectSpawnPoints();
    eng::Transform* SpawnPointAt(int index);
    eng::Entity* SpawnCar(const eng::Entity& carTemplate, int spawnIndex);
    void CollectAllDrivers();
    eng::Transform* TakeInfieldPoint();
    std::string DrawRacerName();
    void PrepareAiCar(eng::Entity& car, bool drawName);
    void MakeRacerNamesUnique();
    void AttachMarker(const eng::Handle<eng::Entity>& markerTemplate, eng::Transform& car);

    void ApplyDerbyPaths();
    // Awake's part in a single-driver championship round: the field, the round's type and laps.
    void JoinChampionship(QelChampionshipManager& championship);
    void SpawnField();
    void SpawnChampionshipField(QelChampionshipManager& championship);
    void ClampRaceSize();

    // Start helpers (race_manager_start.cpp).
    void CountdownStep();
    void Go();

    bool countdownBegun_ = false;

    // Stoppage helpers (race_manager_stoppages.cpp).
    eng::Routine Stoppage();
    eng::Routine RedLightsDelay();
    eng::Routine RedLightsPhase();
    eng::Routine GreenLightsPhase();
    // A stoppage changes the state only of a race that runs.
    void SwitchStoppageState(RaceState state);
    void HoldPlayer(bool hold) const;
    eng::Routine TowAfterKnockout(eng::Handle<eng::Transform> racer);
    void PlaceInfield(eng::Transform& racer, const eng::Quat& rotation);
    void RunEliminationTimer();
    int CarsStillRacing() const;

    // Finish helpers (race_manager_finish.cpp).
    void Resume();
    void Pause();
    static void RestoreVolume();
    eng::Routine EndRaceRoutine();
    void CountRaceWin(int rank);
    // Pays a reward into the kit wallet (its credits, the car and track it unlocks) and hands its
    // texts to the HUD, those of the unlocks only `withUnlockTexts`.
    void PayReward(const RaceRewards& reward, bool withUnlockTexts);

    // Points helpers (race_manager_points.cpp).
    void ShowTeamWin(const TeamsDrivers& team) const;
    void CountTeamWin();
    void CountChampionshipTitle(std::string_view championshipName);

    eng::RoutineRef stoppage_;
    eng::RoutineRef greenFlag_;
    eng::RoutineRef resumeCountdown_;
};

}  // namespace Vrek
