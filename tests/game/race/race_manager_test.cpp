/*
 * Checks how a race manager is configured from stored preferences, the save file, a two-team
 * context and its race type. The manager reads these inputs while it wakes inside MakeRace, so the
 * tests store their values first, make the race and then read its public fields. MakeHandOffRace
 * builds a scene that asks for the stored preferences. The table of race types works on a manager
 * that never wakes, and the last tests cover time formatting and the state switch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/setup_hooks.h"
#include "game/race/data_loader.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using eng::PlayerPrefs;

class HandOffTest : public testing::RaceTest {
protected:
    // A scene that asks for the hand-off, with a DataLoader, and its own player car.
    RaceManager& MakeHandOffRace(bool withLoader = true) {
        // The loader must exist before MakeRace, because the race looks for it while waking.
        // Passing false leaves it out, which leads to a warning and the scene's own values.
        if (withLoader) eng::Entity::Create("Loader").AddComponent<DataLoader>();
        sceneCar_ = &MakeCarTemplate("Scene/Car", "Player", "A", "Scene car");
        // Both fields are set in the configure step, before the manager wakes; set afterwards,
        // they would come too late for the hand-off.
        return MakeRace([this](RaceManager& race) {
            race.loadRacePreferences = true;
            race.playerCar = sceneCar_;
        });
    }
    eng::Handle<eng::Entity> sceneCar_;
};

TEST_F(HandOffTest, HandOffTable) {
    struct Case {
        const char* what;
        std::function<void()> store;
        RaceType type;
        int laps;
        // The whole field with the player included: 7 opponents make 8 racers. 4 is the scene's
        // own number, which a rejected value leaves in place.
        int racers;
        const char* name;
        // The name exactly as stored, empty when there is none; playerName then falls back to
        // "You".
        const char* prefsName;
        bool pole;
        int dontUseRedLights;
    };
    // With a loader the race is a 12-lap Runoff whatever is stored. The largest int is a case of
    // its own because adding the player to it would overflow, so the range has to be checked
    // before the addition.
    const std::vector<Case> cases = {
        {"nothing stored", [] {}, RaceType::Runoff, 12, 4, "You", "", true, 0},
        {"type and laps are ignored",
         [] {
             PlayerPrefs::SetString("RaceType", "Circuit");
             PlayerPrefs::SetInt("Laps", 3);
         },
         RaceType::Runoff, 12, 4, "You", "", true, 0},
        {"seven opponents", [] { PlayerPrefs::SetInt("Opponents", 7); }, RaceType::Runoff, 12, 8,
         "You", "", true, 0},
        {"opponents past any grid",
         [] { PlayerPrefs::SetInt("Opponents", std::numeric_limits<int>::max()); },
         RaceType::Runoff, 12, 4, "You", "", true, 0},
        {"negative opponents", [] { PlayerPrefs::SetInt("Opponents", -1); }, RaceType::Runoff, 12,
         4, "You", "", true, 0},
        // A misfit keeps the scene's field, as a number out of range does.
        {"opponents as text", [] { PlayerPrefs::SetString("Opponents", "7"); }, RaceType::Runoff,
         12, 4, "You", "", true, 0},
        {"opponents as a fraction", [] { PlayerPrefs::SetFloat("Opponents", 7.5f); },
         RaceType::Runoff, 12, 4, "You", "", true, 0},
        {"empty name", [] { PlayerPrefs::SetString("PlayerName", ""); }, RaceType::Runoff, 12, 4,
         "You", "", true, 0},
        {"a name", [] { PlayerPrefs::SetString("PlayerName", "Kim"); }, RaceType::Runoff, 12, 4,
         "Kim", "Kim", true, 0},
        {"pole lost", [] { PlayerPrefs::SetInt("PlayerPole", 0); }, RaceType::Runoff, 12, 4, "You",
         "", false, 0},
        {"pole won", [] { PlayerPrefs::SetInt("PlayerPole", 1); }, RaceType::Runoff, 12, 4, "You",
         "", true, 0},
        {"no red lights", [] { PlayerPrefs::SetInt("DontUseRedLights", 1); }, RaceType::Runoff, 12,
         4, "You", "", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine::Reset();
        // Cleared before the row writes its own values, so that a row such as "nothing stored"
        // does not see those of the row above.
        PlayerPrefs::DeleteAll();
        c.store();
        const RaceManager& race = MakeHandOffRace();
        EXPECT_EQ(race._raceType, c.type);
        EXPECT_EQ(race.totalLaps, c.laps);
        EXPECT_EQ(race.totalRacers, c.racers);
        EXPECT_EQ(race.playerName, c.name);
        EXPECT_EQ(race.playerPrefsName, c.prefsName);
        EXPECT_EQ(race.playerPole, c.pole);
        EXPECT_EQ(race.dontUseRedLights, c.dontUseRedLights);
        EXPECT_TRUE(race.continueAfterFinish);
    }
}

TEST_F(HandOffTest, StoredCarIsLoadedOnlyWhenItNamesARegisteredCar) {
    MakeCarTemplate("PlayerVehicles/Falcon", "Player", "A", "Falcon");
    // This template exists on purpose outside PlayerVehicles. Without it "../Secret/Car" would be
    // rejected merely as missing, and the row would not show that a stored name cannot lead out of
    // the folder.
    MakeCarTemplate("Secret/Car", "Player", "A", "Secret");
    struct Case {
        const char* stored;
        const char* expectedVehicle;
    };
    for (const Case& c : {Case{"Falcon", "Falcon"}, Case{"Missing", "Scene car"},
                          Case{"../Secret/Car", "Scene car"}, Case{"", "Scene car"},
                          Case{"Falcon/..", "Scene car"}}) {
        SCOPED_TRACE(c.stored);
        // The rows share one log. Left in place, the error from "Missing" would satisfy the check
        // in the rows after it, even if they logged nothing.
        eng::Log::ClearCaptured();
        PlayerPrefs::SetString("PlayerVehicle", c.stored);
        const RaceManager& race = MakeHandOffRace();
        ASSERT_TRUE(race.playerCar) << "a bad stored name never empties the race";
        EXPECT_EQ(race.playerCar->GetComponent<Statistics>()->racerDetails.vehicleName,
                  c.expectedVehicle);
        // An empty name and one that points outside the folder must be reported as errors just
        // like a missing one; only a name that was found stays silent.
        const bool fellBack = std::string(c.expectedVehicle) == "Scene car";
        EXPECT_EQ(LogContains(eng::LogLevel::Error, "names no car template"), fellBack);
    }
}

TEST_F(HandOffTest, BadStoredCarInATwoTeamRaceFallsBackToACarOfThePlayersTeam) {
    // The team's cars as content makes them: an AI version per racer and a player version of
    // the same name; the first racer has no player version.
    TeamsDrivers& home = eng::Assets::CreateData<TeamsDrivers>("Teams/H");
    for (const char* car : {"H_1", "H_2"}) {
        TeamsChampionshipRacer racer;
        racer.vehicle = &MakeCarTemplate(std::string("AIVehicles/") + car, "Opponent", "H", car);
        home.teamschampionshipRacers.push_back(racer);
    }
    // Only H_2 gets a player version, so the fallback has to pass over the team's first racer,
    // H_1, instead of taking its AI car or giving up.
    MakeCarTemplate("PlayerVehicles/H_2", "Player", "H", "H_2");
    TeamsDrivers& away = eng::Assets::CreateData<TeamsDrivers>("Teams/W");
    CreateQuickRace(home, away);
    RunFrames(1);
    PlayerPrefs::SetString("PlayerVehicle", "Missing");
    const RaceManager& race = MakeHandOffRace();
    const RacerDetails& details = race.playerCar->GetComponent<Statistics>()->racerDetails;
    EXPECT_EQ(details.vehicleName, "H_2");
    // The scene's own car has code "A", so "H" also proves that the fallback did not stop at that
    // car, as it does in a race without teams.
    EXPECT_EQ(details.trackCode, "H") << "the player drives for his own team";
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "racing the team's car 'H_2'"));
}

TEST_F(HandOffTest, NoDataLoaderWarnsAndKeepsTheScenesValues) {
    PlayerPrefs::SetInt("Opponents", 7);
    const RaceManager& race = MakeHandOffRace(false);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "Add a DataLoader component"));
    EXPECT_EQ(race._raceType, RaceType::Circuit);
    // The stored 7 would make 8 racers if it were read.
    EXPECT_EQ(race.totalRacers, 4);
    EXPECT_EQ(race.totalLaps, 3);
}

TEST_F(HandOffTest, DerbyFlagCountsOnlyWithATwoTeamContext) {
    PlayerPrefs::SetInt("DemoDerby", 1);
    EXPECT_FALSE(MakeRace().isDemoDerby) << "a flag left by an earlier quick race";
    EXPECT_FALSE(game::SetupHooks::IsDemoDerby());

    eng::Engine::Reset();
    TeamsDrivers& home = eng::Assets::CreateData<TeamsDrivers>("Teams/H");
    TeamsDrivers& away = eng::Assets::CreateData<TeamsDrivers>("Teams/W");
    away.demoDerbyTeam = true;
    CreateQuickRace(home, away);
    RunFrames(1);
    // The derby path is made first and passed in through configure, because the swap is already
    // done when MakeRace returns: derby path on, usual path off.
    eng::Transform& derbyPath = MakePath("DerbyPath");
    const RaceManager& race = MakeRace([&](RaceManager& r) { r.derbyPathContainer = &derbyPath; });
    EXPECT_TRUE(race.isDemoDerby);
    EXPECT_TRUE(game::SetupHooks::IsDemoDerby()) << "the set-up panels load the derby keys";
    EXPECT_TRUE(derbyPath.GetEntity().ActiveSelf());
    EXPECT_FALSE(race.pathContainer->GetEntity().ActiveSelf());

    // Derby cars follow and count their nodes on the derby path, the one that is switched on.
    const Statistics& car = MakeCar("Derby car");
    RunFrames(1);
    EXPECT_EQ(car.path.size(), derbyPath.Children().size());
    // Both paths come from the same rectangle and have 60 nodes each, so the size alone cannot
    // tell them apart. Comparing the first node can.
    EXPECT_EQ(car.path.front(), derbyPath.Children().front());
    EXPECT_EQ(car.GetComponent<ProgressTracker>()->circuit.Get(),
              derbyPath.GetEntity().GetComponent<WaypointCircuit>());
}

TEST_F(HandOffTest, WinCountersComeFromTheSaveFile) {
    // The type is spelled out because a plain 5 would be saved as an int, while the counters are
    // kept as floats. The save comes before MakeRace, which loads them.
    eng::SaveData::Save<float>("RaceWins", 5);
    eng::SaveData::Save<float>("TeamWins", 2);
    const RaceManager& race = MakeRace();
    EXPECT_EQ(race.raceWins, 5);
    EXPECT_EQ(race.teamWins, 2);
}

TEST_F(HandOffTest, RaceTypeSetUpTable) {
    struct Case {
        RaceType type;
        int racersIn;
        bool timeLimit;
        TimerType timer;
        int racers;
        int laps;
        bool grid;
    };
    // LapKnockout and Elimination raise a field of 1 to 2. LapKnockout also sets the laps to one
    // less than the racers, so 6 cars race 5 laps and 2 cars race 1. TimeTrial and Drift cut the
    // field to the player alone, and Drift counts down only with a time limit.
    const std::vector<Case> cases = {
        {RaceType::Circuit, 4, false, TimerType::CountUp, 4, 3, false},
        {RaceType::LapKnockout, 1, false, TimerType::CountUp, 2, 1, false},
        {RaceType::LapKnockout, 6, false, TimerType::CountUp, 6, 5, false},
        {RaceType::TimeTrial, 4, false, TimerType::CountUp, 1, 3, false},
        {RaceType::SpeedTrap, 4, false, TimerType::CountUp, 4, 3, false},
        {RaceType::Checkpoints, 4, false, TimerType::CountDown, 4, 3, false},
        {RaceType::Elimination, 1, false, TimerType::CountDown, 2, 3, false},
        {RaceType::Drift, 4, false, TimerType::CountUp, 1, 3, false},
        {RaceType::Drift, 4, true, TimerType::CountDown, 1, 3, false},
        {RaceType::Runoff, 4, false, TimerType::CountUp, 4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        eng::Entity& holder = eng::Entity::Create("Unwoken");
        // The holder stays inactive so that the manager does not wake; the set-up then runs once,
        // on exactly the values of this row.
        holder.SetActive(false);
        RaceManager& race = holder.AddComponent<RaceManager>();
        race._raceType = c.type;
        race.totalRacers = c.racersIn;
        race.timeLimit = c.timeLimit;
        race.ApplyRaceTypeSetup();
        EXPECT_EQ(race.timerType, c.timer);
        EXPECT_EQ(race.totalRacers, c.racers);
        EXPECT_EQ(race.totalLaps, c.laps);
        EXPECT_EQ(race.showStartingGrid, c.grid);
        // Only Elimination fills this counter. Checkpoints counts down too, but leaves it at 0.
        EXPECT_EQ(race.eliminationCounter, c.type == RaceType::Elimination ? 30 : 0);
        EXPECT_EQ(race.enableReplay, c.type != RaceType::TimeTrial);
    }
}

TEST_F(HandOffTest, FormatTimeTruncatesEachUnit) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Minutes, seconds and hundredths, with minutes never carried into hours: 3725.5 s is 62
    // minutes and 5.5 s. The float 1.15f lies just below 1.15, so cutting its exact value would
    // give 14 hundredths, yet 15 is expected. Negative times read as zero.
    for (const Case& c : {Case{0, "00:00:00"}, Case{83.456f, "01:23:45"}, Case{59.999f, "00:59:99"},
                          Case{60, "01:00:00"}, Case{3725.5f, "62:05:50"}, Case{1.15f, "00:01:15"},
                          Case{-0.01f, "00:00:00"}, Case{-75, "00:00:00"}}) {
        EXPECT_EQ(RaceManager::FormatTime(c.seconds), c.text) << c.seconds;
    }
    // NaN compares false with everything, so a test for "below zero" alone would let it through.
    EXPECT_EQ(RaceManager::FormatTime(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
}

TEST_F(HandOffTest, SwitchRaceStateSetsTheState) {
    RaceManager& race = MakeRace();
    // There is no HUD in this scene, so the switch has to work without one.
    race.SwitchRaceState(RaceState::Paused);
    EXPECT_EQ(race._raceState, RaceState::Paused);
    EXPECT_EQ(RaceManager::instance.Get(), &race);
}

}  // namespace
}  // namespace Vrek
