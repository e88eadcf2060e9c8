#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/race/checkpoint.h"
#include "game/race/racer_details.h"

namespace Vrek {

class RaceManager;
class ProgressTracker;

// A car's race record: who drives it, its rank, lap and timers, its best lap, and whether it
// finished, was knocked out, goes the wrong way or retired. Every car carries one.
class Statistics : public eng::Component {
public:
    static constexpr const char* kFinishLineTags[] = {"FinishLine", "Finish"};
    // Seconds a crossing blocks the finish line.
    static constexpr float kLapBlockSeconds = 12;
    // Seconds on the side or roof before a car is given up.
    static constexpr float kStrandedSeconds = 3;

    RacerDetails racerDetails;
    int rank = 0;
    int lap = 0;
    int checkpoint = 0;
    int finishedRank = 0;
    int teamRank = 0;
    int championshipPosition = 0;
    int championshipPoints = 0;
    int round1Points = 0;
    int round2Points = 0;
    int round3Points = 0;
    RacerInformation racerInformation;
    std::string currentLapTime;
    std::string prevLapTime;
    std::string totalRaceTime;
    std::string bestLapTime;
    float lapTimeCounter = 0;
    float totalTimeCounter = 0;
    float prevLapCounter = 0;
    float bestLapCounter = 0;
    float registerDistance = 80;
    float reviveTimer = 0;
    float wrongwayTimer = 0;
    float progressDistanceAtFinish = 0;
    eng::Handle<eng::Transform> lastPassedNode;
    eng::Handle<eng::Transform> target;
    int currentNodeNumber = 0;
    std::vector<eng::Handle<eng::Transform>> path;
    std::vector<bool> passednodes;
    std::vector<eng::Handle<eng::Transform>> checkpoints;
    std::vector<bool> passedcheckpoints;
    bool finishedRace = false;
    bool knockedOut = false;
    bool goingWrongway = false;
    bool passedAllNodes = false;
    bool infiniteLaps = false;
    float speedRecord = 0;
    bool retired = false;
    // A tow to the infield is under way; a car is towed once per stoppage.
    bool towed = false;
    bool onGrass = false;
    int interval = 10;
    bool lapTrigger = false;
    float lapTriggerTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerExit(eng::Collider& other) override;

    void FinishRace();
    const std::string& GetVehicle() const { return racerInformation.vehicleName; }
    // Back to the first lap, as a championship car being placed on the grid.
    void Reset();
    // Hands the car to the AI driver, or back to the player's input.
    void AIMode();
    void PlayerMode();

    // The per-frame steps, in the order Update runs them.
    void RegisterNodes();
    void CheckWrongWay();
    void RunTimers();
    void CheckStranded();

    // Counts a lap for a crossing of the finish line.
    void NewLap();
    // The time trial's ghost at the end of a lap: a first lap or a new best becomes the kept
    // best, a slower lap brings it back; either way the ghost car replays the best lap.
    void GhostVehicleLogic(bool firstLap, bool beatLastLap);

private:
    void CollectPath(const RaceManager& race);
    void CollectCheckpoints(const RaceManager& race);
    void StoreBestLap();
    void StorePlayerBestLap() const;
    void GiveUp(RaceManager& race);
    void RegisterCheckpoint(const Checkpoint& passed);
    void ApplyLapKnockoutRule(RaceManager& race);
    bool IsPlayer() const;
    float BodySpeed() const;
    eng::Routine BlockFinishLine();
};

}  // namespace Vrek
