/*
 * Builds the race HUD's whole entity tree in code and hands its parts to RaceUI, which shows,
 * hides and fills them during the race. BuildRaceHud is the entry point: it paints the team logos,
 * creates an inactive root with the canvas and RaceUI, lets one builder per panel fill in the tree
 * and RaceUI's fields, and only then activates the root. Later siblings cover earlier ones, so the
 * order of the builders is also the stacking order. Buttons either look up the RaceUI instance
 * when clicked or call the replay controls on their own panel. Pictures such as the dial, lamps
 * and badges are painted at run time into named textures.
 */
#include "content/race/race_hud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/cars/car_templates.h"
#include "content/race/hud_widgets.h"
#include "content/race/race_hud_navigation.h"
#include "content/race/race_results_hud.h"
#include "content/race/team_assets.h"
#include "content/visuals/car_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/render/text_anchor.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/teams_drivers.h"
#include "game/race/controls/mobile_control_manager.h"
#include "game/race/controls/qel_mobile_control_toggle.h"
#include "game/race/controls/touch_screen_only.h"
#include "game/race/race_ui.h"
#include "game/race/replay_controls.h"
#include "game/race/statistics.h"
#include "game/vehicles/input/touch_joystick.h"
#include "game/vehicles/input/ui_button.h"

namespace content {

namespace {

using eng::Vec2;
using Anchor = eng::TextAnchor;
using namespace hud;

// The offsets and sizes in this file are laid out for this canvas size, which is then scaled to
// the real screen.
constexpr Vec2 kReference{1280, 720};
constexpr int kStandingsRows = 8;
constexpr int kTeamRows = 4;
// Wide enough for eight buttons: seven pitches of 130 plus one width of 122 make 1032 of the 1060.
constexpr Vec2 kReplayPanelSize{1060, 118};
constexpr Vec2 kReplayButtonSize{122, 56};
constexpr float kReplayButtonPitch = 130;

// A round badge, `size` pixels across, in `fill` with a light rim.
std::vector<eng::Rgba8> Badge(int size, eng::Color fill) {
    std::vector<eng::Rgba8> pixels(static_cast<size_t>(size * size));
    // For 64 pixels the radius is 32 and the rim about 2.7, so the face ends at a radius of about
    // 29.3. Up to 48 pixels the rim stays at its minimum of 2.
    const float r = size / 2.0f;
    const float rim = std::max(2.0f, static_cast<float>(size) / 24);
    // Squared distances against squared radii: a race scene paints a badge for every team.
    const float inner = std::max(r - rim, 0.0f);
    const float outside = r * r;
    const float inside = inner * inner;
    const eng::Rgba8 clear = eng::Color{0, 0, 0, 0}.ToRGBA8();
    const eng::Rgba8 edge = eng::Color{0.95f, 0.95f, 0.95f, 1}.ToRGBA8();
    const eng::Rgba8 face = fill.ToRGBA8();
    for (int y = 0; y < size; ++y) {
        // Measures from the pixel's centre, which keeps the disc symmetric: in a 64-pixel badge
        // the columns run from -31.5 to 31.5.
        const float dy = y + 0.5f - r;
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r;
            const float d2 = dx * dx + dy * dy;
            // With 64 pixels the limits are 1024 and about 860: the corner pixel at 1984.5 is
            // clear, and one in the middle of an edge at 992.5 is rim.
            pixels[static_cast<size_t>(y * size + x)] = d2 > outside  ? clear
                                                        : d2 > inside ? edge
                                                                      : face;
        }
    }
    return pixels;
}

// Named round sprites of the HUD, made once per run.
std::string Sprite(std::string_view name, eng::Color colour, int size = 64) {
    // Paints only an empty texture, so the first call with a name decides its colour and size; a
    // later call with other values changes nothing. The name is returned because images and RaceUI
    // refer to sprites by it.
    const auto texture = eng::Texture::Named(name);
    if (texture && texture->Pixels().empty()) texture->SetPixels(size, size, Badge(size, colour));
    return std::string(name);
}

// A dark box with a small caption over a big value; returns the value's text.
eng::Text& Readout(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                   std::string_view caption, int valueSize) {
    // The name is passed on as a copy because the caption and value derive theirs from it: "Lap"
    // gives "LapCaption" and "LapValue".
    eng::Entity& box = Place(parent, name, anchor, position, size);
    Box(box, kPanel);
    Label(box.GetTransform(), name + "Caption", {0, 1}, {12, -6}, {size.x - 24, 22}, 18,
          Anchor::UpperLeft, kCaption, caption);
    // The value gets the height left under the caption, 54 in a box 84 high.
    return Label(box.GetTransform(), name + "Value", {0, 0}, {12, 4}, {size.x - 24, size.y - 30},
                 valueSize, Anchor::LowerLeft);
}

void BuildTimes(eng::Transform& panel, Vrek::RaceUI& ui) {
    // Starts 10 below the two readouts, which end at -104, and ends at -238, 10 above the flags.
    // Moving one of the three means moving the others.
    eng::Entity& box = Place(panel, "Times", {0, 1}, {20, -114}, {290, 124});
    Box(box, kPanel);
    eng::Transform& t = box.GetTransform();
    // Lines are 28 high and 29 apart, so the fourth ends at -119 inside the 124-high box.
    auto line = [&](const char* name, float y, int size) -> eng::Text& {
        return Label(t, name, {0, 1}, {12, y}, {270, 28}, size, Anchor::MiddleLeft);
    };
    ui.racingUI.currentLapTime = &line("CurrentLap", -4, 21);
    ui.racingUI.previousLapTime = &line("LastLap", -33, 19);
    ui.racingUI.bestLapTime = &line("BestLap", -62, 19);
    ui.racingUI.totalTime = &line("TotalTime", -91, 19);
}

void BuildFlags(eng::Transform& panel, Vrek::RaceUI& ui) {
    auto flag = [&](const char* name, float x, eng::Color colour) {
        eng::Image& image = Box(Place(panel, name, {0, 1}, {x, -248}, {46, 30}), colour);
        // Only the image is disabled; its entity stays active, so a flag is shown by enabling the
        // image.
        image.SetEnabled(false);
        return &image;
    };
    ui.racingUI.whiteFlagImage = flag("WhiteFlag", 20, {0.96f, 0.96f, 0.96f, 1});
    ui.racingUI.redFlagImage = flag("RedFlag", 74, {0.9f, 0.1f, 0.1f, 1});
    ui.racingUI.greenFlagImage = flag("GreenFlag", 128, {0.1f, 0.8f, 0.2f, 1});
}

void BuildStandings(eng::Transform& panel, Vrek::RaceUI& ui) {
    constexpr float kRow = 34;
    // The height follows from the number of rows: 36 + 34 x 8 = 308. The eighth row ends at -304,
    // just inside.
    eng::Entity& box =
        Place(panel, "InRaceStandings", {1, 1}, {-20, -20}, {210, 36 + kRow * kStandingsRows});
    Box(box, kPanel);
    ui.inRaceStandingsPanel = &box;
    eng::Transform& t = box.GetTransform();
    Label(t, "Title", {0, 1}, {12, -6}, {190, 24}, 18, Anchor::UpperLeft, kCaption, "STANDINGS");
    for (int i = 0; i < kStandingsRows; ++i) {
        eng::Entity& row = Place(t, fmt::format("Row{}", i + 1), {0, 1},
                                 {0, -32 - kRow * static_cast<float>(i)}, {210, kRow});
        // Rows above the field's size stay hidden; the race shows as many as it has cars.
        row.SetActive(false);
        Vrek::RaceUI::RacerInfoUI cells;
        cells.position = &Label(row.GetTransform(), "Position", {0, 0.5f}, {12, 0}, {34, kRow}, 20,
                                Anchor::MiddleLeft, kAccent);
        cells.name = &Label(row.GetTransform(), "Name", {0, 0.5f}, {50, 0}, {150, kRow}, 20,
                            Anchor::MiddleLeft);
        // Added in row order, so index 0 is the top row.
        ui.racingUI.inRaceStandings.push_back(cells);
    }
}

void BuildSpeedometer(eng::Transform& panel, Vrek::RaceUI& ui) {
    eng::Entity& dial = Place(panel, "Speedometer", {1, 0}, {-20, 20}, {230, 230});
    auto& face = Box(dial, {1, 1, 1, 0.9f});
    // Painted at 256 pixels instead of the default 64, because the dial is 230 units across and a
    // small disc would show its pixels.
    face.SetSprite(Sprite("HudDial", {0.05f, 0.07f, 0.1f, 0.85f}, 256));
    eng::Transform& t = dial.GetTransform();
    // Built without Place, which uses the anchor as the pivot as well. The needle is anchored at
    // the dial's centre but has to turn about its own right-hand end.
    eng::Entity& needle = eng::Entity::Create("Needle", t);
    // Unturned, the needle points left from the dial's centre; the HUD turns it clockwise from
    // just below that (0 mph) round to the lower right.
    needle.AddComponent<eng::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0},
                                                  {92, 6});
    Box(needle, {1, 0.3f, 0.15f, 1});
    ui.vehicleUI.needle = needle.GetComponent<eng::RectTransform>();
    ui.vehicleUI.currentSpeed =
        &Label(t, "Speed", {0.5f, 0}, {0, 42}, {200, 44}, 34, Anchor::MiddleCenter);
    ui.vehicleUI.currentGear =
        &Label(t, "Gear", {0.5f, 0.5f}, {0, 40}, {60, 30}, 22, Anchor::MiddleCenter, kCaption);
    eng::Entity& lamp = Place(t, "EngineLight", {0, 1}, {-10, 10}, {44, 44});
    eng::Image& light = Box(lamp, {1, 1, 1, 1});
    // A bare lit disc reads as nothing; the caption says whose light it is.
    Label(lamp.GetTransform(), "Caption", {0.5f, 0.5f}, {0, 0}, {44, 44}, 17, Anchor::MiddleCenter,
          {0.08f, 0.08f, 0.1f, 1}, "ENG");
    // The three lamps are painted now and RaceUI keeps only their names, so changing the light
    // during the race is just a change of sprite.
    ui.racingUI.whiteEngine = Sprite("EngineLightWhite", {0.9f, 0.9f, 0.9f, 1});
    ui.racingUI.orangeEngine = Sprite("EngineLightOrange", {1, 0.55f, 0.05f, 1});
    ui.racingUI.redEngine = Sprite("EngineLightRed", {0.95f, 0.1f, 0.1f, 1});
    light.SetSprite(ui.racingUI.whiteEngine);
    ui.racingUI.engineLightImage = &light;
    // A child of the race panel, not of the dial, so that it is centred on the screen. It starts
    // 140 up, above the pedals of the driving controls, which end at 130.
    ui.vehicleUI.stalledText = &Label(panel, "Stalled", {0.5f, 0}, {0, 140}, {600, 50}, 34,
                                      Anchor::MiddleCenter, {1, 0.35f, 0.2f, 1});
}

void BuildCentre(eng::Transform& panel, Vrek::RaceUI& ui) {
    // The texts here start empty and stay active, so they show nothing until RaceUI writes to
    // them. The arrow has no text to leave empty and is disabled instead.
    ui.racingUI.countdown = &Label(panel, "Countdown", {0.5f, 0.5f}, {0, 40}, {700, 200}, 150,
                                   Anchor::MiddleCenter, kAccent);
    // Placed 170 down to clear the mirror, which reaches to 134.
    ui.racingUI.raceInfo =
        &Label(panel, "RaceInfo", {0.5f, 1}, {0, -170}, {800, 90}, 30, Anchor::MiddleCenter);
    ui.racingUI.finishedText = &Label(panel, "FinishedText", {0.5f, 0.5f}, {0, 120}, {900, 90}, 60,
                                      Anchor::MiddleCenter, kAccent);
    ui.racingUI.wrongwayText = &Label(panel, "WrongWay", {0.5f, 0.5f}, {0, -60}, {600, 70}, 48,
                                      Anchor::MiddleCenter, {1, 0.2f, 0.15f, 1});
    eng::Image& arrow =
        Box(Place(panel, "WrongWayImage", {0.5f, 0.5f}, {0, -120}, {90, 40}), {1, 0.2f, 0.15f, 1});
    arrow.SetEnabled(false);
    ui.racingUI.wrongwayImage = &arrow;
}

void BuildMirror(eng::Transform& panel, Vrek::RaceUI& ui) {
    eng::Entity& frame = Place(panel, "RearViewMirror", {0.5f, 1}, {0, -14}, {380, 120});
    Box(frame, {0.02f, 0.02f, 0.02f, 1});
    // Shown by the player's mirror camera while it draws.
    frame.SetActive(false);
    // RaceUI gets the frame, not the glass, so hiding it removes the border along with the
    // picture.
    ui.rearViewMirror = &frame;
    eng::Entity& glass = Stretched(frame.GetTransform(), "Glass");
    // The glass is stretched over the frame and 8 smaller each way, which leaves a border of 4 on
    // each side.
    glass.GetComponent<eng::RectTransform>()->SetSizeDelta({-8, -8});
    // The mirror camera draws upside down; turned half round, the picture stands upright and
    // reads left to right as a mirror does.
    glass.GetTransform().SetLocalEulerAngles({0, 0, 180});
    // Must come before the texture is looked up by name on the next line.
    RegisterMirrorTexture();
    Box(glass, eng::Color::White()).SetTexture(eng::Texture::Named(kMirrorTexture));
}

void BuildRacePanel(eng::Transform& canvas, Vrek::RaceUI& ui) {
    eng::Entity& panel = Stretched(canvas, "RacePanel");
    ui.racePanel = &panel;
    eng::Transform& t = panel.GetTransform();
    ui.racingUI.rank = &Readout(t, "Position", {0, 1}, {20, -20}, {140, 84}, "POSITION", 38);
    ui.racingUI.lap = &Readout(t, "Lap", {0, 1}, {170, -20}, {140, 84}, "LAP", 38);
    BuildTimes(t, ui);
    BuildFlags(t, ui);
    BuildStandings(t, ui);
    BuildSpeedometer(t, ui);
    BuildMirror(t, ui);
    // Built after the readouts, so the countdown and the warnings lie over them.
    BuildCentre(t, ui);
    eng::Entity& pause = Place(t, "Pause", {0, 0}, {20, 20}, {120, 56});
    // The box has to be a raycast target for the button to receive clicks; the plain readout boxes
    // are not made so.
    Box(pause, kPanel).SetRaycastTarget(true);
    Label(pause.GetTransform(), "Label", {0.5f, 0.5f}, {0, 0}, {120, 56}, 24, Anchor::MiddleCenter,
          eng::Color::White(), "<b>PAUSE</b>");
    // Looks the HUD up at the moment of the click and captures nothing, so the listener holds no
    // pointer that could go stale.
    pause.AddComponent<eng::Button>().OnClick().AddListener([] {
        if (Vrek::RaceUI* hud = Vrek::RaceUI::instance.Get()) hud->PauseResume();
    });
}

// `team` is 1 or 2; any value other than 1 builds the right-hand column and fills team 2's fields.
void BuildTeamColumn(eng::Transform& panel, Vrek::RaceUI& ui, int team) {
    // The columns are 380 wide and centred 205 to either side, which leaves a gap of 30 between
    // them.
    const float side = team == 1 ? -1.0f : 1.0f;
    const std::string prefix = fmt::format("Team{}", team);
    eng::Entity& column = Place(panel, prefix, {0.5f, 1}, {side * 205, -86}, {380, 300});
    eng::Transform& t = column.GetTransform();
    eng::Image& logo = Box(Place(t, "Logo", {0, 1}, {8, -4}, {64, 64}), eng::Color::White());
    eng::Text& name = Label(t, "Name", {0, 1}, {84, -4}, {290, 64}, 28, Anchor::MiddleLeft);
    // Choosing the target lists once lets the same loop serve both teams.
    auto& numbers = team == 1 ? ui.teams1Numbers : ui.teams2Numbers;
    auto& names = team == 1 ? ui.teams1Names : ui.teams2Names;
    for (int i = 0; i < kTeamRows; ++i) {
        // Rows are 46 high with 6 between them; the fourth starts at -240 and ends at -286, inside
        // the 300-high column.
        const float y = -84 - 52 * static_cast<float>(i);
        eng::Entity& row = Place(t, fmt::format("Row{}", i + 1), {0, 1}, {0, y}, {380, 46});
        Box(row, {1, 1, 1, 0.06f});
        // Each pass adds one number and one name, so the same index in both lists means the same
        // row.
        numbers.push_back(&Label(row.GetTransform(), "Number", {0, 0.5f}, {10, 0}, {110, 46}, 20,
                                 Anchor::MiddleLeft, kAccent));
        names.push_back(&Label(row.GetTransform(), "Driver", {0, 0.5f}, {126, 0}, {250, 46}, 22,
                               Anchor::MiddleLeft));
    }
    (team == 1 ? ui.team1Logo : ui.team2Logo) = &logo;
    (team == 1 ? ui.team1Name : ui.team2Name) = &name;
}

void BuildGridPanel(eng::Transform& canvas, Vrek::RaceUI& ui) {
    eng::Entity& panel = Place(canvas, "GridPanel", {0.5f, 0.5f}, {0, 0}, {840, 500});
    Box(panel, kPanel);
    ui.championshipGridPanel = &panel;
    eng::Transform& t = panel.GetTransform();
    Label(t, "Title", {0.5f, 1}, {0, -14}, {800, 50}, 34, Anchor::MiddleCenter, kAccent,
          "<b>STARTING GRID</b>");
    Label(t, "Versus", {0.5f, 1}, {0, -118}, {40, 40}, 24, Anchor::MiddleCenter, kCaption, "v");
    BuildTeamColumn(t, ui, 1);
    BuildTeamColumn(t, ui, 2);
    eng::Entity& start = Place(t, "StartRace", {0.5f, 0}, {0, 22}, {300, 64});
    Box(start, {0.85f, 0.62f, 0.1f, 1}).SetRaycastTarget(true);
    auto& button = start.AddComponent<eng::Button>();
    Label(start.GetTransform(), "Label", {0.5f, 0.5f}, {0, 0}, {300, 64}, 30, Anchor::MiddleCenter,
          {0.08f, 0.06f, 0.02f, 1}, "<b>START RACE</b>");
    // Starts the countdown with the same call and delay that the headless race uses, so both reach
    // GO by the same path.
    button.OnClick().AddListener([] {
        if (Vrek::RaceUI* hud = Vrek::RaceUI::instance.Get()) hud->StartCountDown(kGridStartDelay);
    });
}

// Slots count from the left, 0 to 7.
void ReplayButton(eng::Transform& panel, std::string name, std::string_view text, int slot,
                  std::function<void()> onClick) {
    // Must equal the number of buttons BuildReplayPanel places, or the row is no longer centred.
    constexpr int kSlots = 8;
    // Centres the row on the panel: slot 0 lies at -3.5 x 130 = -455 and slot 7 at 455.
    const float x = (static_cast<float>(slot) - (kSlots - 1) / 2.0f) * kReplayButtonPitch;
    eng::Entity& e = Place(panel, std::move(name), {0.5f, 0}, {x, 10}, kReplayButtonSize);
    Box(e, {0.2f, 0.25f, 0.32f, 1}).SetRaycastTarget(true);
    Label(e.GetTransform(), "Label", {0.5f, 0.5f}, {0, 0}, kReplayButtonSize, 24,
          Anchor::MiddleCenter, eng::Color::White(), text);
    e.AddComponent<eng::Button>().OnClick().AddListener(std::move(onClick));
}

// The replay's controls along the bottom: the speeds backwards and forwards, pause, the camera,
// the next car and the way out, under the replay's progress.
void BuildReplayPanel(eng::Transform& canvas, Vrek::RaceUI& ui) {
    eng::Entity& replay = Place(canvas, "ReplayPanel", {0.5f, 0}, {0, 16}, kReplayPanelSize);
    Box(replay, kPanel);
    auto& controls = replay.AddComponent<Vrek::ReplayControls>();
    eng::Transform& r = replay.GetTransform();
    Label(r, "Caption", {0, 1}, {16, -4}, {200, 30}, 20, Anchor::MiddleLeft, kAccent, "REPLAY");
    // Moved 60 to the right to make room for the caption: the track runs from 140 to 1040 on the
    // 1060-wide panel.
    eng::Entity& track = Place(r, "ProgressTrack", {0.5f, 1}, {60, -12}, {900, 14});
    Box(track, {1, 1, 1, 0.15f});
    eng::Entity& bar = Stretched(track.GetTransform(), "Progress");
    eng::Image& fill = Box(bar, kAccent);
    // A filled image draws only the share given by its fill amount, so progress is shown without
    // resizing the bar. It starts empty.
    fill.SetType(eng::ImageType::Filled);
    fill.SetFillAmount(0);
    ui.progressBar = &fill;
    // A negative speed plays backwards.
    struct Speed {
        const char* name;
        const char* text;
        int speed;
    };
    // Two tables instead of one, because the pause button sits between the backward and the
    // forward speeds.
    constexpr Speed kSpeeds[] = {{"Rewind4", "<< 4x", -4}, {"Rewind2", "< 2x", -2}};
    constexpr Speed kForward[] = {{"Fast2", "2x >", 2}, {"Fast4", "4x >>", 4}};
    // The listeners copy this pointer. The component sits on the replay panel itself, the parent
    // of the buttons that use it.
    auto* c = &controls;
    // Runs on through both loops and the single buttons: 2 + 1 + 2 + 3 uses slots 0 to 7.
    int slot = 0;
    for (const Speed& s : kSpeeds)
        ReplayButton(r, s.name, s.text, slot++, [c, v = s.speed] { c->AdjustPlaybackSpeed(v); });
    ReplayButton(r, "Pause", "PAUSE", slot++, [c] { c->PauseReplay(); });
    for (const Speed& s : kForward)
        ReplayButton(r, s.name, s.text, slot++, [c, v = s.speed] { c->AdjustPlaybackSpeed(v); });
    ReplayButton(r, "Camera", "CAMERA", slot++, [c] { c->SwitchCamera(); });
    ReplayButton(r, "NextCar", "NEXT CAR", slot++, [c] { c->ChangeTarget(); });
    ReplayButton(r, "Exit", "EXIT", slot++, [c] { c->ExitReplay(); });
    // Hidden once it is complete; RaceUI brings it up when a replay is shown.
    replay.SetActive(false);
    ui.replayPanel = &replay;
}

void BuildOtherPanels(eng::Transform& canvas, Vrek::RaceUI& ui) {
    // A single-driver championship's round pauses on a panel of its own (its exit leaves the
    // championship); a scene is built for the race it holds.
    const bool championship = Vrek::QelChampionshipManager::Current() != nullptr;
    // Only one of the two pause panels is built, and only its field is set in RaceUI, so code that
    // opens a pause panel has to pick by the same condition.
    eng::Entity& pause =
        championship ? Overlay(canvas, "ChampionshipPausePanel", "<b>CHAMPIONSHIP PAUSED</b>")
                     : Overlay(canvas, "PausePanel", "<b>PAUSED</b>");
    // PanelButton returns the button and sets the label through this reference, because RaceUI
    // needs both.
    eng::Text* retireText = nullptr;
    eng::Text* restartText = nullptr;
    ui.retireButton = &PanelButton(pause.GetTransform(), "Retire", "RETIRE", -230, retireText);
    ui.restartButton = &PanelButton(pause.GetTransform(), "Restart", "RESTART", 0, restartText);
    ui.retireButtonText = retireText;
    ui.restartButtonText = restartText;
    (championship ? ui.championshipPausePanel : ui.pausePanel) = &pause;
    // The round index counts from 0, so index 0 of three rounds reads "round 1 of 3". If the data
    // is gone, the name is left blank and the round is still shown.
    if (const Vrek::QelChampionshipManager* running = Vrek::QelChampionshipManager::Current()) {
        const auto* data = running->qelchampionshipData.Get();
        Label(pause.GetTransform(), "Round", {0.5f, 1}, {0, -86}, {640, 40}, 26,
              Anchor::MiddleCenter, kCaption,
              fmt::format("{}: round {} of {}", data != nullptr ? data->championshipName : "",
                          running->roundIndex + 1, running->qelchampionshipRounds().size()));
    }
    eng::Text* resumeText = nullptr;
    // Sits 130 up, in the row above Restart, which ends at 100. It makes the same call as the race
    // panel's pause button.
    PanelButton(pause.GetTransform(), "Resume", "RESUME", 0, resumeText, 130)
        .OnClick()
        .AddListener([] {
            if (Vrek::RaceUI* hud = Vrek::RaceUI::instance.Get()) hud->PauseResume();
        });

    // The title is left empty here, since RaceUI gets both the title and the reason as texts to
    // fill in.
    eng::Entity& fail = Overlay(canvas, "FailRacePanel", "", {1, 0.3f, 0.2f, 1});
    // Relies on Overlay adding its title as the panel's first child. The reason is added
    // afterwards and so does not disturb that index.
    ui.failTitle = fail.GetTransform().GetChild(0).GetEntity().GetComponent<eng::Text>();
    ui.failReason = &Label(fail.GetTransform(), "Reason", {0.5f, 0.5f}, {0, -10}, {640, 120}, 26,
                           Anchor::MiddleCenter);
    ui.failRacePanel = &fail;

    BuildReplayPanel(canvas, ui);

    ui.setupsPanel = &Overlay(canvas, "SetupsPanel", "<b>CAR SET-UP</b>");
    ui.noRestartsPromptPanel = &Overlay(canvas, "NoRestartsPrompt", "NO RESTARTS ALLOWED");
}

// One of the driving buttons: a translucent pad with its word, pressed by any finger.
Vrek::UIButton& DrivingButton(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                              Vec2 size, std::string_view word, eng::Color tint,
                              Vrek::UIButton::ButtonAction action) {
    eng::Entity& e = Place(parent, std::move(name), anchor, position, size);
    Box(e, tint).SetRaycastTarget(true);
    Label(e.GetTransform(), "Label", {0.5f, 0.5f}, {0, 0}, size, 26, Anchor::MiddleCenter,
          eng::Color::White(), word);
    // Carries an action instead of a click listener: the button only says which control it stands
    // for.
    auto& button = e.AddComponent<Vrek::UIButton>();
    button.buttonAction = action;
    return button;
}

// The three tints share an alpha of 0.55, so the track stays visible through the controls.
constexpr eng::Color kPedal{0.10f, 0.55f, 0.25f, 0.55f};
constexpr eng::Color kBrakePedal{0.65f, 0.12f, 0.10f, 0.55f};
constexpr eng::Color kControl{0.04f, 0.06f, 0.09f, 0.55f};

// The controls sit in the bottom strip, below the stalled notice, between the pause button and
// the speedometer, so they never cover the HUD's readouts.
void BuildTouchLayouts(eng::Transform& controls, Vrek::MobileControlManager& manager,
                       Vrek::QelMobileControlToggle& toggle) {
    using Action = Vrek::UIButton::ButtonAction;
    constexpr Vec2 kLowLeft{0, 0}, kLowRight{1, 0};
    // The touch and tilt layouts are separate panels of which only touch starts active. Controls
    // common to both, or switched one by one, hang directly under `controls`.
    eng::Entity& touch = Stretched(controls, "TouchPanel");
    // Offsets run leftwards from the right edge. The pedal ends 270 in, which leaves 20 beside the
    // speedometer; the brake and handbrake follow at 440 and 610, again with gaps of 20.
    DrivingButton(touch.GetTransform(), "Accelerate", kLowRight, {-270, 20}, {150, 110}, "GAS",
                  kPedal, Action::Accelerate);
    DrivingButton(touch.GetTransform(), "Handbrake", kLowRight, {-610, 20}, {140, 110}, "HANDBRAKE",
                  kControl, Action::Handbrake);
    eng::Entity& tilt = Stretched(controls, "TiltPanel");
    DrivingButton(tilt.GetTransform(), "Accelerate", kLowRight, {-270, 20}, {150, 110}, "GAS",
                  kPedal, Action::Accelerate);
    // With tilt steering the left side has no joystick, so the handbrake moves there, 20 to the
    // right of the tilt brake.
    DrivingButton(tilt.GetTransform(), "Handbrake", kLowLeft, {380, 20}, {140, 110}, "HANDBRAKE",
                  kControl, Action::Handbrake);
    tilt.SetActive(false);
    manager.touchPanel = &touch;
    manager.tiltPanel = &tilt;

    eng::Entity& stick = Place(controls, "TouchJoystick", kLowLeft, {160, 20}, {200, 110});
    Box(stick, kControl).SetRaycastTarget(true);
    Label(stick.GetTransform(), "Label", {0.5f, 1}, {0, -4}, {200, 28}, 20, Anchor::UpperCenter,
          kCaption, "STEER");
    eng::Entity& knob = Place(stick.GetTransform(), "Knob", {0.5f, 0.5f}, {0, 0}, {56, 56});
    Box(knob, {1, 1, 1, 0.6f}).SetSprite(Sprite("TouchKnob", {0.9f, 0.9f, 0.9f, 1}));
    // The joystick moves this knob, which must be its child so that the position is measured from
    // the pad's centre.
    stick.AddComponent<Vrek::TouchJoystick>().knob = knob.GetComponent<eng::RectTransform>();
    auto& touchBrake = DrivingButton(controls, "TouchBrake", kLowRight, {-440, 20}, {150, 110},
                                     "BRAKE", kBrakePedal, Action::Brake);
    // Takes exactly the place and size of the joystick, so the two must not be shown together. The
    // toggle is given both, along with the touch brake, to switch between them.
    auto& tiltBrake = DrivingButton(controls, "TiltBrake", kLowLeft, {160, 20}, {200, 110}, "BRAKE",
                                    kBrakePedal, Action::Brake);
    // Under neither layout panel, so it is there with touch and with tilt. It stands above the
    // pause button, which ends at 76.
    DrivingButton(controls, "SwitchCamera", kLowLeft, {20, 90}, {120, 56}, "CAMERA", kControl,
                  Action::SwitchCamera);
    toggle.touchJoystick = &stick;
    toggle.touchBrake = &touchBrake.GetEntity();
    toggle.tiltBrake = &tiltBrake.GetEntity();
}

void BuildDrivingControls(eng::Transform& canvas, Vrek::RaceUI& ui) {
    eng::Entity& panel = Stretched(canvas, "DrivingControls");
    ui.controlUIPanel = &panel;
    eng::Entity& controls = Stretched(panel.GetTransform(), "TouchControls");
    auto& manager = controls.AddComponent<Vrek::MobileControlManager>();
    auto& toggle = controls.AddComponent<Vrek::QelMobileControlToggle>();
    BuildTouchLayouts(controls.GetTransform(), manager, toggle);
    // Placed on the parent and pointed at the child, so the component stays active even while the
    // controls are switched off.
    panel.AddComponent<game::TouchScreenOnly>().controls = &controls;
}

}  // namespace

void PaintTeamLogos() {
    for (const std::string_view folder : {kSuperstockTeamsFolder, kDerbyTeamsFolder}) {
        for (const auto& team : eng::Assets::LoadAll<Vrek::TeamsDrivers>(folder)) {
            eng::Texture* logo = team->teamLogo.Get();
            // A logo that already has pixels is kept, so this can be called for each HUD without
            // repainting.
            if (logo == nullptr || !logo->Pixels().empty()) continue;
            // The team's cars are painted in the colour of its code.
            const auto& racers = team->teamschampionshipRacers;
            // The first racer's car speaks for the whole team. A team with no racers, or whose car
            // has no statistics, gets its colour from its own name instead.
            const eng::Entity* car = racers.empty() ? nullptr : racers.front().vehicle.Get();
            const auto* stats = car != nullptr ? car->GetComponent<Vrek::Statistics>() : nullptr;
            const std::string key = stats != nullptr ? stats->racerDetails.trackCode : team->Name();
            // The size given to Badge must match the texture's dimensions, or the pixel count
            // would not fit.
            logo->SetPixels(64, 64, Badge(64, StablePaint(key)));
        }
    }
}

Vrek::RaceUI& BuildRaceHud() {
    PaintTeamLogos();
    eng::Entity& root = eng::Entity::Create("RaceHUD");
    // Inactive while it is being built, so the components added below do not start working before
    // their fields are set.
    root.SetActive(false);
    root.AddComponent<eng::Canvas>().SetScaleWithScreenSize(kReference, 0.5f);
    eng::Transform& canvas = root.GetTransform();
    Vrek::RaceUI& ui = root.AddComponent<Vrek::RaceUI>();
    BuildRacePanel(canvas, ui);
    BuildGridPanel(canvas, ui);
    BuildOtherPanels(canvas, ui);
    BuildDrivingControls(canvas, ui);
    BuildRaceEndPanels(canvas, ui);
    // Comes after the builders because it works from the panels they have stored in `ui`.
    AddPanelNavigation(*root.GetComponent<eng::Canvas>(), ui);
    // Last, so it covers everything while it fades.
    eng::Entity& fade = Stretched(canvas, "ScreenFade");
    // Starts fully transparent; RaceUI fades the screen through this image.
    ui.screenFade = &Box(fade, {0, 0, 0, 0});
    // Activated only now that the tree and RaceUI's fields are complete.
    root.SetActive(true);
    return ui;
}

}  // namespace content
