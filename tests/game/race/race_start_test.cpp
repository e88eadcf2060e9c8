/*
 * Runs the start of a race on a fixed time step and checks lamps, countdown text, sounds and the
 * moment cars may drive. The fixture makes car templates, sounds and a HUD; Race() then adds the
 * start lights and the manager. Now() takes a snapshot, Watch() compares successive snapshots and
 * lists the changes as timed events, and ExpectTimeline() compares that list with the expected
 * one. Now() reads the lights and their material, so they must exist before it is called. Further
 * tests cover the countdown after a pause and the starting grid of a quick race.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/car_control.h"
#include "game/race/race_ui.h"
#include "game/race/start_light_control.h"
#include "game/vehicles/audio/sound_manager.h"
#include "race_fakes.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

// Frame time in seconds for the timeline tests; the tolerance in ExpectTimeline() is derived from
// it.
constexpr float kStep = 0.02f;

using FakeDriver = testing::FakeAiDriver;
using FakeInput = testing::FakePlayerInput;

// What the start looked like at one moment.
struct Moment {
    RaceState state = RaceState::StartingGrid;
    StartLightControl::Lamps lamps = StartLightControl::Lamps::Off;
    bool lit = false;  // the lamp material's emission
    std::string text;
    int beeps = 0;
    int horns = 0;
    bool canRev = false;
    bool raceStarted = false;
    bool blockOnStart = false;
    bool driving = false;  // AI and input enabled
    bool operator==(const Moment&) const = default;
};

// One change seen during the start, and when (seconds after the race's first frame).
struct Event {
    float at;
    std::string what;
};

class RaceStartTest : public testing::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        player_ = &MakeCarTemplate("PlayerVehicles/Home 4", "Player", "A", "Home 4");
        // Starts disabled, so finding it enabled later shows that the start handed control to the
        // player.
        player_->AddComponent<FakeInput>().SetEnabled(false);
        // Three home cars and four away cars make seven opponents, and with the player's "Home 4"
        // the field has the eight racers that Race() asks for.
        for (int i = 1; i <= 3; ++i)
            field_.emplace_back(&AiCar("A", "Home " + std::to_string(i)));
        for (int i = 1; i <= 4; ++i)
            field_.emplace_back(&AiCar("B", "Away " + std::to_string(i)));
        MakeSounds();
        MakeHud();
    }

    eng::Entity& AiCar(const std::string& code, const std::string& vehicle) {
        eng::Entity& car = MakeCarTemplate("AIVehicles/" + vehicle, "Opponent", code, vehicle);
        // Takes the place of the AI control that Now() looks up to see whether the cars may drive.
        car.AddComponent<FakeDriver>();
        return car;
    }

    // Each clip is an asset of its own, which lets Plays() tell the beep from the horn by
    // comparing pointers.
    eng::Handle<eng::AudioClip> LongClip(const std::string& name) {
        return &eng::Assets::CreateData<eng::AudioClip>(
            "Test/" + name, eng::AudioClip::Synthesize(
                                name, 30, [](float) { return 0.1f; }, 1000));
    }

    void MakeSounds() {
        eng::Entity& object = eng::Entity::Create("SoundManager");
        // The object stays off until both clips are assigned, so the manager does not wake with
        // empty fields. MakeHud() sets up its text in the same way.
        object.SetActive(false);
        object.AddComponent<eng::AudioSource>();
        sounds_ = &object.AddComponent<SoundManager>();
        beep_ = LongClip("beep");
        horn_ = LongClip("horn");
        sounds_->defaultSounds.countdownSound = beep_;
        sounds_->defaultSounds.startRaceSound = horn_;
        object.SetActive(true);
    }

    void MakeHud() {
        eng::Entity& hud = eng::Entity::Create("HUD");
        hud.SetActive(false);
        ui_ = &hud.AddComponent<RaceUI>();
        ui_->racingUI.countdown =
            &eng::Entity::Create("Countdown", hud.GetTransform()).AddComponent<eng::Text>();
        hud.SetActive(true);
    }

    StartLightControl& MakeLights() {
        eng::Entity& e = eng::Entity::Create("StartLights");
        auto& lights = e.AddComponent<StartLightControl>();
        // Kept by the test as well, so that Now() can read the emission on the material itself and
        // not just the state the lights report.
        lamp_ = &eng::Assets::CreateData<eng::Material>("Test/Lamp", "Lamp");
        lights.startLightMaterial = lamp_;
        return lights;
    }

    RaceManager& Race(const std::function<void(RaceManager&)>& configure = {}) {
        // The lights come before the manager here; LampsAreRedOnTheGridWhicheverStartsFirst covers
        // the opposite order.
        MakeLights();
        return MakeRace([&](RaceManager& race) {
            race.playerCar = player_;
            race.opponentCars = field_;
            race.totalRacers = 8;
            // Runs last, so a test can override the defaults above. The check is needed because
            // calling an empty std::function throws.
            if (configure) configure(race);
        });
    }

    int Plays(const eng::Handle<eng::AudioClip>& clip) const {
        int n = 0;
        for (const auto& play : sounds_->audioSource->Plays())
            n += play.clip.Get() == clip.Get();
        return n;
    }

    Moment Now(const RaceManager& race) const {
        Moment m;
        m.state = race._raceState;
        m.lamps = StartLightControl::instance->lamps;
        m.lit = lamp_->IsKeywordEnabled("_EMISSION");
        m.text = ui_->racingUI.countdown->GetText();
        m.beeps = Plays(beep_);
        m.horns = Plays(horn_);
        m.canRev = race.canRev;
        m.raceStarted = race.raceStarted;
        m.blockOnStart = race.blockOnStart;
        const eng::Entity* car = eng::Entity::FindWithTag("Opponent");
        // Samples one opponent and the player. The order of the conditions matters: the player is
        // looked up only once an opponent exists and its driver is enabled, so before that a scene
        // without a player entity does no harm here.
        m.driving =
            car != nullptr && car->GetComponent<AiDriverControl>()->IsEnabled() &&
            eng::Entity::FindWithTag("Player")->GetComponent<PlayerInputControl>()->IsEnabled();
        return m;
    }

    // Runs `seconds` on the fixed step and lists every change of the start's state.
    std::vector<Event> Watch(const RaceManager& race, float seconds) {
        std::vector<Event> events;
        // Changes are measured against this snapshot, so whatever happened in earlier frames is
        // not reported.
        Moment before = Now(race);
        const float begin = eng::Time::GameTime();
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            RunFrames(1, kStep);
            const Moment now = Now(race);
            const float at = eng::Time::GameTime() - begin;
            // Several things can change in one frame, and the order of the calls below fixes the
            // order of their events. The expected timelines depend on it, for example "lamps lit"
            // before "green" at GO.
            auto note = [&](bool changed, const std::string& what) {
                if (changed) events.push_back({at, what});
            };
            note(now.state != before.state, "state");
            note(now.lit != before.lit, now.lit ? "lamps lit" : "lamps off");
            // Reports only the switch to green. Going dark already shows through the emission as
            // "lamps off".
            note(now.lamps == StartLightControl::Lamps::Green &&
                     before.lamps != StartLightControl::Lamps::Green,
                 "green");
            note(now.text != before.text, "text '" + now.text + "'");
            note(now.beeps > before.beeps, "beep");
            note(now.horns > before.horns, "horn");
            note(now.canRev != before.canRev, now.canRev ? "rev" : "no rev");
            note(now.raceStarted != before.raceStarted, "started");
            note(now.blockOnStart != before.blockOnStart, now.blockOnStart ? "block" : "unblock");
            note(now.driving != before.driving, "driving");
            before = now;
        }
        return events;
    }

    // The events that follow "GO!", in order, each with its time (one step either way).
    static void ExpectTimeline(const std::vector<Event>& seen, const std::vector<Event>& want) {
        // A different count stops this helper before the loop could read past the end of either
        // list.
        ASSERT_EQ(seen.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(seen[i].what, want[i].what) << "event " << i;
            // One and a half steps, 0.03 s, allow an event to fall one frame early or late without
            // failing on float rounding.
            EXPECT_NEAR(seen[i].at, want[i].at, kStep * 1.5f) << seen[i].what;
        }
    }

    eng::Handle<eng::Entity> player_;
    std::vector<eng::Handle<eng::Entity>> field_;
    SoundManager* sounds_ = nullptr;
    RaceUI* ui_ = nullptr;
    eng::Handle<eng::AudioClip> beep_;
    eng::Handle<eng::AudioClip> horn_;
    eng::Material* lamp_ = nullptr;
};

TEST_F(RaceStartTest, DefaultCountdownTimeline) {
    RaceManager& race = Race();
    RunFrames(1, kStep);  // the first frame: the race counts down at once (no grid wait)
    const Moment first = Now(race);
    // The state is Racing from the first frame of the countdown, so the timeline holds no "state"
    // event. What marks GO is raceStarted, together with the cars being allowed to drive. Revving
    // is allowed only until then.
    EXPECT_EQ(first.state, RaceState::Racing);
    EXPECT_TRUE(first.canRev);
    EXPECT_TRUE(race.aboutToStart);
    EXPECT_EQ(first.lamps, StartLightControl::Lamps::Red);
    EXPECT_TRUE(first.lit);
    EXPECT_FALSE(first.driving) << "cars stand still until GO";
    // After the 3 s delay: a silent second, then 3, 2, 1 a second apart, a silent second, GO.
    ExpectTimeline(Watch(race, 12), {{3, "lamps off"},
                                     {4, "text '3'"},
                                     {4, "beep"},
                                     {5, "text '2'"},
                                     {5, "beep"},
                                     {6, "text '1'"},
                                     {6, "beep"},
                                     {7.02f, "lamps lit"},
                                     {7.02f, "green"},
                                     {7.02f, "text 'GO!'"},
                                     {7.02f, "horn"},
                                     {7.02f, "no rev"},
                                     {7.02f, "started"},
                                     {7.02f, "block"},
                                     {7.02f, "driving"},
                                     {8.02f, "text ''"},
                                     {11.02f, "unblock"}});
    EXPECT_EQ(race._raceState, RaceState::Racing);
    EXPECT_FALSE(race.startCountdown);
}

TEST_F(RaceStartTest, CountdownFromFiveShowsFiveNumbers) {
    RaceManager& race = Race([](RaceManager& r) { r.countdownFrom = 5; });
    RunFrames(1, kStep);
    std::vector<std::string> texts;
    // Two more numbers than the default move GO from about 7 s to about 9 s and the clearing of
    // the text to about 10 s, so 12 s cover the whole list.
    for (const Event& e : Watch(race, 12)) {
        if (e.what.starts_with("text")) texts.push_back(e.what);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"text '5'", "text '4'", "text '3'", "text '2'",
                                               "text '1'", "text 'GO!'", "text ''"}));
    // One beep for each number; GO sounds the horn instead.
    EXPECT_EQ(Plays(beep_), 5);
}

TEST_F(RaceStartTest, TimeTrialNeverCountsDown) {
    RaceManager& race = Race([](RaceManager& r) { r._raceType = RaceType::TimeTrial; });
    RunFrames(1, kStep);
    // Nine seconds reach past the 7 s at which the default countdown would give GO, so an empty
    // list means that no countdown ran at all.
    EXPECT_TRUE(Watch(race, 9).empty());
    EXPECT_FALSE(race.raceStarted);
    EXPECT_EQ(race._raceState, RaceState::StartingGrid);
}

TEST_F(RaceStartTest, ResumeCountdownRunsOnRealSecondsWhileTheGameCrawls) {
    struct Case {
        bool redLights;
        RaceState after;
    };
    for (const Case c : {Case{false, RaceState::Racing}, Case{true, RaceState::RedLights}}) {
        SCOPED_TRACE(c.redLights ? "during a stoppage" : "while racing");
        // Each row needs a new scene. The reset takes away the engine state made for the row
        // before, so SetUp() has to run again before Race() can use the templates, sounds and HUD.
        eng::testing::ResetEngineForTest(DataDir());
        SetUp();
        RaceManager& race = Race();
        RunFrames(1, kStep);
        // Decides where the countdown ends: back in Racing, or in RedLights if the race was
        // stopped when it was paused.
        race.redLights = c.redLights;
        race.SwitchRaceState(RaceState::UnPausing);
        // At a tenth of normal speed a countdown on game time would need ten real seconds per
        // number, so the checks below would still find "3".
        eng::Time::SetTimeScale(0.1f);
        race.StartRoutine(race.CountdownAfterPause());
        // No frame has run since the routine was started, so its first part must run inside
        // StartRoutine().
        EXPECT_EQ(ui_->racingUI.countdown->GetText(), "3");
        // Slightly more than a second, so that the check falls just after the change and not on
        // it.
        RunSeconds(1.01f);
        EXPECT_EQ(ui_->racingUI.countdown->GetText(), "2");
        RunSeconds(2);
        EXPECT_EQ(ui_->racingUI.countdown->GetText(), "GO");
        // The race stays in UnPausing while "GO" is shown. The new state and the normal time scale
        // come when the text is cleared a second later.
        EXPECT_EQ(race._raceState, RaceState::UnPausing);
        RunSeconds(1.01f);
        EXPECT_EQ(ui_->racingUI.countdown->GetText(), "");
        EXPECT_EQ(race._raceState, c.after);
        EXPECT_EQ(eng::Time::TimeScale(), 1);
        for (const char* step : {"3", "2", "1", "GO"})
            EXPECT_TRUE(LogContains(step));
    }
}

// Adds a quick race between two full teams, so that the race can show a starting grid and wait
// there.
class GridStartTest : public RaceStartTest {
protected:
    TeamsDrivers& Team(const std::string& asset, const std::string& code) {
        auto& team = eng::Assets::CreateData<TeamsDrivers>("Teams/" + asset, asset);
        for (int i = 1; i <= 4; ++i) {
            TeamsChampionshipRacer racer;
            racer.name = asset + std::to_string(i);
            // Code "A" gives the home cars and any other code the away cars. The fourth home car
            // is an AI version under the same name as the player's car.
            racer.vehicle = &AiCar(code, (code == "A" ? "Home " : "Away ") + std::to_string(i));
            team.teamschampionshipRacers.push_back(racer);
        }
        return team;
    }
    RaceManager& GridRace() {
        // The teams must be in place before the race is made, as it takes its grid from them.
        CreateQuickRace(Team("Home", "A"), Team("Away", "B"));
        return Race([](RaceManager& r) { r.showStartingGrid = true; });
    }
};

TEST_F(GridStartTest, TheGridWaitsForThePressAndADoublePressGivesOneGo) {
    RaceManager& race = GridRace();
    RunFrames(1, kStep);
    EXPECT_TRUE(Watch(race, 5).empty()) << "the grid waits";
    EXPECT_EQ(race._raceState, RaceState::StartingGrid);
    EXPECT_EQ(StartLightControl::instance->lamps, StartLightControl::Lamps::Red);
    ui_->StartCountDown(1);
    RunFrames(1, kStep);
    ui_->StartCountDown(1);  // the grid panel is still fading out
    // A third request, this time straight to the manager and past the HUD. All three together must
    // still give one countdown: three beeps and one horn.
    race.StartRoutine(race.Countdown(1));
    // The events are not looked at; Watch() is used here just to run the frames up to GO.
    Watch(race, 8);
    EXPECT_TRUE(race.raceStarted);
    EXPECT_EQ(Plays(horn_), 1) << "one GO";
    EXPECT_EQ(Plays(beep_), 3);
}

TEST_F(GridStartTest, TheGridPanelShowsBothTeamsLineUps) {
    RaceManager& race = GridRace();
    QuickRaceManager::Current()->team1->teamsName = "Home Team";
    eng::Entity& panel = eng::Entity::Create("GridPanel");
    ui_->championshipGridPanel = &panel;
    ui_->team1Name = &eng::Entity::Create("Name1").AddComponent<eng::Text>();
    // The home team gets a full set of cells, one number and one name for each of its four racers.
    for (int i = 0; i < 4; ++i) {
        ui_->teams1Numbers.emplace_back(&eng::Entity::Create("N").AddComponent<eng::Text>());
        ui_->teams1Names.emplace_back(&eng::Entity::Create("D").AddComponent<eng::Text>());
    }
    // A team shows as many rows as its number cells.
    ui_->teams2Numbers.emplace_back(&eng::Entity::Create("N2").AddComponent<eng::Text>());
    ui_->teams2Names.emplace_back(&eng::Entity::Create("D2").AddComponent<eng::Text>());
    ui_->teams2Names.emplace_back(&eng::Entity::Create("D2b").AddComponent<eng::Text>());
    RunFrames(3, kStep);
    ASSERT_EQ(race._raceState, RaceState::StartingGrid);
    EXPECT_EQ(ui_->team1Name->GetText(), "Home Team");
    const auto& racers = QuickRaceManager::Current()->team1->teamschampionshipRacers;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ui_->teams1Names[i]->GetText(), racers[i].name);
        // The number cell shows the vehicle name from the car's statistics, not a start number.
        EXPECT_EQ(ui_->teams1Numbers[i]->GetText(),
                  racers[i].vehicle->GetComponent<Statistics>()->racerDetails.vehicleName);
    }
    EXPECT_TRUE(ui_->teams2Names[0]->GetText().starts_with("Away"));
    // The away team has two name cells but only one number cell, so the second name must stay
    // empty although the team has four racers.
    EXPECT_EQ(ui_->teams2Names[1]->GetText(), "");
    // The countdown hides the grid panel.
    ui_->StartCountDown(1);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(GridStartTest, LampsAreRedOnTheGridWhicheverStartsFirst) {
    // The start lights made after the race manager, so they start after it.
    CreateQuickRace(Team("Home", "A"), Team("Away", "B"));
    // Calls MakeRace() directly, since Race() would make the lights before the manager.
    RaceManager& race = MakeRace([&](RaceManager& r) {
        r.playerCar = player_;
        r.showStartingGrid = true;
    });
    MakeLights();
    RunFrames(2, kStep);
    EXPECT_EQ(race._raceState, RaceState::StartingGrid);
    EXPECT_TRUE(lamp_->IsKeywordEnabled("_EMISSION"));
    // The colour is checked too, because green lamps also have their emission on.
    EXPECT_EQ(lamp_->GetColor("_EmissionColor"), (eng::Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace Vrek
