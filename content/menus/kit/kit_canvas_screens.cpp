/*
 * Builds the widget trees of the kit menu's track, special event, settings, championship, trophy,
 * info, prize and loading screens under one canvas. The builders store the panels and the widgets
 * that change in fields of `menu`, which is how the running menu reaches them; clicks travel the
 * other way, through actions bound to MenuManager methods. The championship page differs: a
 * browser component on its screen holds most of its widgets, and most of its buttons start with an
 * empty action. Layout is by anchor and offset, so y is negative going down from a top anchor and
 * positive going up from a bottom one. `menu.mainPanel` has to be set before BuildPages runs,
 * because the browser takes it over during the build.
 */
#include <fmt/core.h>

#include "content/menus/kit/kit_canvas_parts.h"
#include "content/menus/kit/kit_pictures.h"
#include "content/menus/menu_sprites.h"
#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/platform/quality_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/kit/qel_menu_championship_panel.h"
#include "game/menus/kit/trophy_room.h"
#include "game/menus/widgets/loading_spinner.h"

namespace content::kit_menu {

namespace {

using eng::Vec2;
using menu::kBottom;
using menu::kCentre;
using menu::kTop;
using menu::kTopLeft;
using Vrek::MenuManager;
using Vrek::QelMenuChampionshipPanel;

constexpr Vec2 kAction{220, 60};
constexpr eng::Color kLockTint{0.96f, 0.70f, 0.16f, 1};
// The browser shows every round of the longest championship.
constexpr int kRoundRows = 5;
// Used both as the height of a cell and as the step between rows, so rows touch without
// overlapping whatever value is set here.
constexpr float kRoundRowHeight = 34;
// Longer names are cut when they are stored.
constexpr int kNameLimit = 40;

// The menu's race and buy fields hold entities rather than buttons, so the whole object can be
// switched on or off through them. The address converts to a handle on return.
eng::Handle<eng::Entity> EntityOf(const eng::Button& button) {
    return &button.GetEntity();
}

// Sits 24 units in from the bottom left corner and calls the menu's Back without saying which
// screen it came from, so Back has to work that out from the menu's own state.
void BackButton(MenuManager& menu, eng::Transform& screen) {
    menu::Button(screen, "Back", {0, 0}, {24, 24}, {160, 60}, "BACK",
                 Call(menu, &MenuManager::Back));
}

// The car the player drives, on the right of a screen.
eng::Image& YourCar(eng::Transform& screen) {
    // The card spans 124 to 294 units above the bottom edge: clear of the action bar, which ends
    // at 24 + 88 = 112, and just under the track screen's small card, which starts at 304.
    // Changing its height or offset means checking both neighbours. Only the picture is returned,
    // so callers can set the car shown but not the caption.
    eng::Transform& card = menu::Card(screen, "YourCar", {1, 0}, {-24, 124}, {300, 170});
    menu::Caption(card, "Caption", kTop, {0, -8}, {280, 28}, "YOUR CAR", 18);
    return menu::Picture(card, "Picture", kBottom, {0, 14}, {224, 112});
}

}  // namespace

// Lets the player see a track and set up a race on it. The facts about the track are readouts,
// while race type, laps, opponents, time of day and difficulty are adjusters whose arrows call the
// menu with -1 or +1. The value texts are kept in `menu`, so an adjust method can write its result
// back to the same row.
void BuildTrackScreen(MenuManager& menu, eng::Transform& canvas) {
    eng::Transform& screen = menu::Screen(canvas, "TrackSelectPanel");
    menu.trackSelectPanel = &screen.GetEntity();
    eng::Transform& card = menu::Card(screen, "Track", {0, 0.5f}, {24, 0}, {470, 470});
    menu.trackImage = &menu::Picture(card, "Picture", kTopLeft, {20, -16}, {192, 96});
    menu.trackName = &ui::Label(card, "Name", kTopLeft, {226, -16}, {230, 44}, "", 28, look::kText,
                                eng::TextAnchor::MiddleLeft);
    menu.bestTime = &Readout(card, "BestTime", {226, -62}, "BEST LAP", 230);
    menu.trackLength = &Readout(card, "Length", {20, -124}, "LENGTH", 140);
    menu.trackLocation = &Readout(card, "Location", {170, -124}, "LOCATION", 140);
    menu.surfaceType = &Readout(card, "Surface", {320, -124}, "SURFACE", 140);
    // The five adjuster rows step down by 54 units, from -182 to -398, and the note below them
    // ends at -440 - 24 = -464, inside the 470-unit card. Another row needs a taller card.
    menu.raceType =
        &Adjuster(menu, card, "RaceType", -182, "RACE TYPE", &MenuManager::AdjustRaceType);
    menu.lapCount = &Adjuster(menu, card, "Laps", -236, "LAPS", &MenuManager::AdjustLaps);
    menu.aiCount =
        &Adjuster(menu, card, "Opponents", -290, "OPPONENTS", &MenuManager::AdjustAiCount);
    menu.dayornighttext =
        &Adjuster(menu, card, "DayNight", -344, "TIME OF DAY", &MenuManager::AdjustDayNight);
    menu.aiDifficulty =
        &Adjuster(menu, card, "Difficulty", -398, "DIFFICULTY", &MenuManager::AdjustAiDifficulty);
    menu::Caption(card, "DifficultyNote", kTopLeft, {20, -440}, {430, 24},
                  "The race's opponents drive as the settings say", 14);

    menu.smallVehicleTrackUI = &YourCar(screen);
    eng::Transform& small = menu::Card(screen, "TrackCard", {1, 0}, {-24, 304}, {300, 130});
    menu.smallTrackImage = &menu::Picture(small, "Picture", kCentre, {0, 0}, {192, 96});

    eng::Transform& bar = menu::Card(screen, "Actions", kBottom, {0, 24}, {760, 88});
    // RACE and BUY TRACK share the same centre spot and size, so they cover each other unless one
    // is inactive. Their entities are kept in `menu` for that switch.
    menu.raceButton = EntityOf(menu::Button(bar, "Race", kCentre, {0, 0}, kAction, "RACE",
                                            Call(menu, &MenuManager::Play), true));
    // Buy takes no argument and is bound to the special event screen's button too, so what gets
    // bought depends on the menu's state and not on the button pressed.
    menu.buyTrackButton = EntityOf(menu::Button(bar, "Buy", kCentre, {0, 0}, kAction, "BUY TRACK",
                                                Call(menu, &MenuManager::Buy), true));
    BackButton(menu, screen);
}

// Mirrors the track screen for events, but race type, laps, opponents and difficulty are readouts
// here: the player can look at an event's rules but has no arrows to change them.
void BuildSpecialEventScreen(MenuManager& menu, eng::Transform& canvas) {
    eng::Transform& screen = menu::Screen(canvas, "SpecialEventSelectPanel");
    menu.specialEventSelectPanel = &screen.GetEntity();
    eng::Transform& card = menu::Card(screen, "Event", {0, 0.5f}, {24, 30}, {470, 340});
    menu.specialEventImage = &menu::Picture(card, "Picture", kTopLeft, {20, -16}, {192, 96});
    menu.specialEventName = &ui::Label(card, "Name", kTopLeft, {226, -16}, {230, 44}, "", 26,
                                       look::kText, eng::TextAnchor::MiddleLeft);
    menu.specialEventBestTime = &Readout(card, "BestTime", {226, -62}, "BEST LAP", 230);
    menu.specialEventTrackLength = &Readout(card, "Length", {20, -124}, "LENGTH", 200);
    menu.specialEventRaceType = &Readout(card, "RaceType", {240, -124}, "RACE TYPE", 200);
    menu.specialEventLapCount = &Readout(card, "Laps", {20, -190}, "LAPS", 200);
    menu.specialEventAICount = &Readout(card, "Opponents", {240, -190}, "OPPONENTS", 200);
    menu.specialEventAIDifficulty = &Readout(card, "Difficulty", {20, -256}, "DIFFICULTY", 200);

    menu.smallVehicleSpecialEventUI = &YourCar(screen);
    eng::Transform& bar = menu::Card(screen, "Actions", kBottom, {0, 24}, {760, 88});
    // As on the track screen, the two buttons lie on top of each other and only one should be
    // active. Racing goes through PlaySpecialEvent instead of Play, while buying uses the shared
    // Buy.
    menu.specialEventRaceButton =
        EntityOf(menu::Button(bar, "Race", kCentre, {0, 0}, kAction, "RACE",
                              Call(menu, &MenuManager::PlaySpecialEvent), true));
    menu.specialEventBuyTrackButton = EntityOf(menu::Button(
        bar, "Buy", kCentre, {0, 0}, kAction, "BUY EVENT", Call(menu, &MenuManager::Buy), true));
    BackButton(menu, screen);
}

// Two columns on one card: name, volumes and steering start at x = 30, the dropdowns at x = 480.
// Handlers are attached here only to the two steering switches and BACK; the other controls are
// simply handed to `menu` through its fields.
void BuildSettingsScreen(MenuManager& menu, eng::Transform& canvas) {
    eng::Transform& screen = menu::Screen(canvas, "SettingsPanel");
    menu.settingsPanel = &screen.GetEntity();
    eng::Transform& card = menu::Card(screen, "Card", kCentre, {0, -10}, {900, 520});
    // Captions are realigned to the left so that they start level with the control below. Each
    // control sits 30 units under its caption, for example -116 for the caption and -146 for the
    // slider.
    const auto caption = [&card](const char* name, Vec2 at, const char* text) {
        menu::Caption(card, name, kTopLeft, at, {400, 26}, text, 17)
            .SetAlignment(eng::TextAnchor::MiddleLeft);
    };
    caption("NameCaption", {30, -20}, "PLAYER NAME");
    menu.playerName = &TextEntry(card, "PlayerName", kTopLeft, {30, -50}, {400, 50}, kNameLimit);
    caption("MasterCaption", {30, -116}, "MASTER VOLUME");
    menu.masterVolume = &menu::Bar(card, "MasterVolume", kTopLeft, {30, -146}, {400, 34});
    caption("MusicCaption", {30, -196}, "MUSIC VOLUME");
    menu.musicVolume = &menu::Bar(card, "MusicVolume", kTopLeft, {30, -226}, {400, 34});
    // The empty callback only fills the parameter; the handlers of the two steering switches are
    // added as listeners further down, once both switches exist in `menu`.
    menu.mobileTouchSteer =
        &menu::Switch(card, "TouchSteer", kTopLeft, {30, -282}, "TOUCH STEERING", [](bool) {});
    menu.mobileTiltSteer =
        &menu::Switch(card, "TiltSteer", kTopLeft, {30, -340}, "TILT STEERING", [](bool) {});
    menu.mobileAutoAcceleration = &menu::Switch(card, "AutoAcceleration", kTopLeft, {30, -398},
                                                "AUTO ACCELERATE", [](bool) {});
    menu.QelTiltSteer = &menu::Switch(card, "TiltBrake", kTopLeft, {30, -456},
                                      "TILT WITH BRAKE BUTTON", [](bool) {});
    // The steering pair is one choice: either press picks its own.
    menu.mobileTouchSteer->OnValueChanged().AddListener(
        [call = Call(menu, &MenuManager::ToggleTouchControl)](bool) { call(); });
    // The listener drops the new value, so switching on and switching off both call the same
    // method, which has to read or set the switches itself.
    menu.mobileTiltSteer->OnValueChanged().AddListener(
        [call = Call(menu, &MenuManager::ToggleTiltControl)](bool) { call(); });

    caption("GraphicsCaption", {480, -20}, "GRAPHICS");
    // The options come straight from the engine's quality levels, so this list follows them in
    // number and order without a second copy to maintain.
    menu.graphicLevel =
        &Choices(card, "Graphics", kTopLeft, {480, -50}, {380, 50}, eng::QualitySettings::Names());
    caption("ResolutionCaption", {480, -116}, "RESOLUTION");
    menu.changeResolution =
        &Choices(card, "Resolution", kTopLeft, {480, -146}, {380, 50}, {"Low", "Medium", "High"});
    caption("PhysicsCaption", {480, -212}, "CAR HANDLING");
    // The order matters to code that reads the choice by position: Casual is 0, Normal 1, Pro 2
    // and Custom 3. The same goes for the resolution and difficulty lists, so add or move options
    // with care.
    menu.physicsLevel = &Choices(card, "Physics", kTopLeft, {480, -242}, {380, 50},
                                 {"Casual", "Normal", "Pro", "Custom"});
    caption("DifficultyCaption", {480, -308}, "AI DIFFICULTY");
    menu.changeAIDifficulty =
        &Choices(card, "Difficulty", kTopLeft, {480, -338}, {380, 50}, {"Easy", "Medium", "Hard"});
    menu::Button(screen, "Back", {0, 0}, {24, 24}, {160, 60}, "BACK",
                 Call(menu, &MenuManager::Back));
}

namespace {

// The page's buttons are its own: the browser wires them before its first frame.
eng::Button& PageButton(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                        Vec2 size, std::string_view caption, bool primary = false) {
    // The empty action makes a click do nothing until a listener is added to the returned button.
    return menu::Button(
        parent, std::move(name), anchor, position, size, caption, [] {}, primary);
}

// Adds the heading line at `top` and the rows below it, each appended to the browser's list in
// round order, so index 0 is round 1. With `top` at -212 the rows start at -240, -274, -308, -342
// and -376, and the last ends at -410, inside the 440-unit card. Calling it twice for one browser
// would append a second set.
void BuildRoundRows(QelMenuChampionshipPanel& browser, eng::Transform& card, float top) {
    // The columns meet edge to edge: 20 + 130 = 150, 150 + 330 = 480, and the last ends at 600 on
    // a 640-unit card. The cells below repeat these positions and widths, so change both together
    // or headings and values drift apart.
    const struct {
        const char* caption;
        float x;
        float width;
    } kColumns[] = {{"ROUND", 20, 130}, {"TRACK", 150, 330}, {"LAPS", 480, 120}};
    for (const auto& column : kColumns) {
        menu::Caption(card, std::string(column.caption) + "Heading", kTopLeft, {column.x, top},
                      {column.width, 24}, column.caption, 15)
            .SetAlignment(eng::TextAnchor::MiddleLeft);
    }
    for (int r = 0; r < kRoundRows; ++r) {
        const float y = top - 28 - kRoundRowHeight * static_cast<float>(r);
        // Captures `y` and `r` by reference, which holds because it is called only within the same
        // pass of the loop. Names come out as Round1Number, Round1Track and so on, and the text
        // starts empty.
        const auto cell = [&](const char* name, float x, float width) {
            return &ui::Label(card, fmt::format("Round{}{}", r + 1, name), kTopLeft, {x, y},
                              {width, kRoundRowHeight}, "", 21, look::kText,
                              eng::TextAnchor::MiddleLeft);
        };
        QelMenuChampionshipPanel::RoundInformation row;
        row.roundNumber = cell("Number", 20, 130);
        row.trackName = cell("Track", 150, 330);
        row.lapsNumber = cell("Laps", 480, 120);
        browser.roundInformation.push_back(row);
    }
}

// Puts the browser component on the screen's own entity, then fills its fields as the widgets are
// made. The returned reference is good only as long as that entity keeps the component.
QelMenuChampionshipPanel& BuildChampionshipPage(
    MenuManager& menu, eng::Transform& canvas,
    const std::vector<eng::Handle<Vrek::QelChampionshipData>>& championships) {
    eng::Transform& screen = menu::Screen(canvas, "ChampionshipSelectPanel");
    menu.championshipSelectPanel = &screen.GetEntity();
    auto& browser = screen.GetEntity().AddComponent<QelMenuChampionshipPanel>();
    browser.championships = championships;
    // Takes the value `menu.mainPanel` has at this moment, so the main panel must be built first;
    // setting it later would not reach the browser through this line.
    browser.previousPanel = menu.mainPanel;

    eng::Transform& card = menu::Card(screen, "Championship", {0, 0.5f}, {24, 4}, {640, 440});
    browser.championshipIcon = &menu::Picture(card, "Icon", kTopLeft, {18, -14}, {64, 64});
    browser.championshipName = &ui::Label(card, "Name", kTopLeft, {96, -14}, {380, 64}, "", 30,
                                          look::kText, eng::TextAnchor::MiddleLeft);
    // Both arrows start with empty actions, and the flag picks the direction: false for previous,
    // true for next.
    browser.previousChampionshipButton =
        &menu::Arrow(card, "Previous", kTopLeft, {488, -14}, false, [] {});
    browser.nextChampionshipButton = &menu::Arrow(card, "Next", kTopLeft, {560, -14}, true, [] {});
    browser.championshipImage = &menu::Picture(card, "Picture", kTopLeft, {18, -96}, {192, 96});
    browser.difficulty = &Readout(card, "Difficulty", {232, -96}, "DIFFICULTY", 180);
    // A container for the lock and the price, which are placed from its left edge: the lock takes
    // 0 to 40 and the price starts at 52. Moving the tag moves both.
    eng::Transform& price =
        ui::Place(card, "PriceTag", kTopLeft, {232, -152}, {380, 44}).GetTransform();
    eng::Image& lock = menu::Picture(price, "Lock", {0, 0.5f}, {0, 0}, {40, 40});
    lock.SetTexture(MenuSprite(kLockSprite));
    lock.SetColor(kLockTint);
    browser.locked = &lock;
    browser.itemPrice = &ui::Label(price, "Price", {0, 0.5f}, {52, 0}, {320, 44}, "", 28,
                                   look::kAccent, eng::TextAnchor::MiddleLeft);
    BuildRoundRows(browser, card, -212);

    // The menu and the browser refer to the same picture, so a change made through either one
    // shows on this single card.
    menu.smallVehicleChampionshipUI = &YourCar(screen);
    browser.smallVehicleChampionshipUI = menu.smallVehicleChampionshipUI;
    eng::Transform& bar = menu::Card(screen, "Actions", kBottom, {0, 24}, {760, 88});
    constexpr Vec2 kWide{300, 60};
    browser.startChampionship =
        &PageButton(bar, "Start", kCentre, {0, 0}, kWide, "START CHAMPIONSHIP", true);
    browser.buyChampionship =
        &PageButton(bar, "Buy", kCentre, {0, 0}, kWide, "BUY CHAMPIONSHIP", true);
    // Unlike the page's other buttons, this one already calls the menu's Back. A listener the
    // browser adds to it would act in addition to that call, not in its place.
    eng::Button& back = menu::Button(screen, "Back", {0, 0}, {24, 24}, {160, 60}, "BACK",
                                     Call(menu, &MenuManager::Back));
    browser.backButton = &back;
    return browser;
}

}  // namespace

// Builds the championship page first and the simpler pages after it. Page takes the menu's panel
// handle by reference, so those panels are recorded without a separate assignment. The browser is
// passed on because the caller needs it beyond the build.
QelMenuChampionshipPanel& BuildPages(
    MenuManager& menu, eng::Transform& canvas,
    const std::vector<eng::Handle<Vrek::QelChampionshipData>>& championships) {
    QelMenuChampionshipPanel& browser = BuildChampionshipPage(menu, canvas, championships);

    eng::Transform& trophies = Page(canvas, "TrophyRoomPanel", "TROPHY ROOM", menu.trophyRoomPanel);
    eng::Transform& note = menu::Card(trophies, "Note", kBottom, {0, 24}, {760, 70});
    menu::Caption(note, "Text", kCentre, {0, 0}, {720, 50},
                  "Every title you win puts its trophy on the stands behind your car", 22);
    menu.smallVehicleTrophyRoomUI = &YourCar(trophies);
    BackButton(menu, trophies);

    eng::Transform& info = Page(canvas, "InfoPanel", "INFO", menu.infoPanel);
    eng::Transform& text = menu::Card(info, "Card", {0, 0.5f}, {24, 10}, {640, 330});
    ui::Label(text, "Text", kTop, {0, -20}, {600, 290},
              "Your own car, your own race.\n\n"
              "Buy cars, tracks and special events with your credits,\n"
              "paint your car and fit new rims, then set the race up:\n"
              "its type, laps, opponents and day or night.\n\n"
              "Every race you finish pays into your credits,\n"
              "which wait here until you next open the garage.",
              21, look::kText, eng::TextAnchor::UpperLeft);
    BackButton(menu, info);

    eng::Transform& won = Page(canvas, "VehicleWinPanel", "A NEW CAR", menu.vehicleWinPanel);
    eng::Transform& prize = menu::Card(won, "Card", kCentre, {0, -20}, {520, 300});
    // No field keeps the picture, name and number of the prize, so their entity names and their
    // place under the card are what is left to find them by. Keep the names if the layout changes.
    menu::Picture(prize, "WinVehicleImage", kTop, {0, -20}, {224, 112});
    ui::Label(prize, "WinVehicleName", kTop, {0, -140}, {480, 44}, "", 28, look::kText);
    ui::Label(prize, "WinVehicleNumber", kTop, {0, -186}, {480, 36}, "", 24, look::kAccent);
    menu::Button(prize, "OK", kBottom, {0, 20}, {200, 60}, "OK", Call(menu, &MenuManager::OK),
                 true);

    // This page has only its heading and no BACK or OK button, so the player cannot dismiss it
    // from here. It starts inactive, and whatever shows it must also hide it.
    eng::Transform& saving =
        Page(canvas, "SaveGameLoadingPanel", "LOADING YOUR PROGRESS", menu.saveGameLoadingPanel);
    saving.GetEntity().SetActive(false);
    return browser;
}

// Covers the canvas with a background, a spinner and a progress bar. The panel and the bar's fill
// are kept in `menu`, one to show the screen and the other to move the progress.
void BuildLoadingPanel(MenuManager& menu, eng::Transform& canvas) {
    eng::Entity& panel = ui::Fill(canvas, "LoadingPanel");
    panel.AddComponent<eng::Image>().SetColor(look::kBackground);
    menu.loadingPanel = &panel;
    eng::Transform& root = panel.GetTransform();
    ui::Label(root, "Heading", kCentre, {0, 80}, {600, 60}, "LOADING THE RACE", 36, look::kText);
    eng::Image& spinner = menu::Picture(root, "Spinner", kCentre, {0, -10}, {72, 72});
    spinner.SetTexture(kit::SpinnerPicture("KitSpinner"));
    spinner.SetColor(look::kAccent);
    spinner.GetEntity().AddComponent<LoadingSpinner>();
    eng::Entity& track = ui::Place(root, "Bar", kCentre, {0, -100}, {600, 18});
    track.AddComponent<eng::Image>().SetColor(look::kPanel);
    // The fill is a child stretched over the track, so it takes the track's size and is drawn on
    // top of it.
    eng::Entity& fill = ui::Fill(track.GetTransform(), "Fill");
    auto& bar = fill.AddComponent<eng::Image>();
    bar.SetColor(look::kAccent);
    // With the Filled type, the fill amount sets how much of the image is drawn: 0 shows none of
    // it and 1 the whole 600-unit bar. Progress therefore has to be given as a fraction, not a
    // percentage.
    bar.SetType(eng::ImageType::Filled);
    bar.SetFillAmount(0);
    menu.loadingBar = &bar;
    // Switching off the root hides the spinner and the bar with it, so activating this one entity
    // brings the whole screen back.
    panel.SetActive(false);
}

}  // namespace content::kit_menu
