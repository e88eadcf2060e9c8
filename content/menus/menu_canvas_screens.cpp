/*
 * Builds the options and their setting screens, then the trophy, championship, backup and about
 * screens. A setting screen is put together in two steps: SettingScreen makes the panel and
 * returns its card, and a helper such as LevelButtons or SwitchButton fills that card. References
 * to the menu's fields are passed down through the helpers, which store the new widgets in them,
 * while presses come back as calls to the menu's methods. Backup and version text are handled by
 * components on their own panels instead.
 */
#include "content/menus/menu_canvas_parts.h"
#include "content/menus/menu_sprites.h"
#include "content/shell/shell_look.h"
#include "content/ui/text_mirror.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/main_menu.h"
#include "game/shell/menu_save_load.h"
#include "game/shell/ui_version_number.h"

namespace content::menu {

namespace {

using eng::Vec2;
using Vrek::MainMenu;

constexpr Vec2 kRow{420, 60};

// In the unnamed namespace, so it does not clash with the helper of the same name in the main
// canvas source.
eng::Handle<eng::Entity> EntityOf(const eng::Button& button) {
    return &button.GetEntity();
}

// A single-setting screen: its heading and a card in the lower left with a line about the setting.
eng::Transform& SettingScreen(eng::Transform& canvas, const char* name, const char* heading,
                              const char* about, eng::Handle<eng::Entity>& panel) {
    // Writes the new screen to the menu's field through `panel` and returns the card, not the
    // screen, because the caller's controls go in the card. The line about the setting ends 70
    // below the card's top, so controls have to start lower than that.
    eng::Transform& screen = Screen(canvas, name);
    panel = &screen.GetEntity();
    Heading(screen, heading);
    eng::Transform& card = Card(screen, "Card", {0, 0}, {24, 100}, {560, 300});
    Caption(card, "About", kTop, {0, -14}, {520, 56}, about, 20);
    return card;
}

// Low, medium and high, each with the tick or cross of its level.
void LevelButtons(MainMenu& menu, eng::Transform& card, void (MainMenu::*set)(int),
                  eng::Handle<eng::Image>& low, eng::Handle<eng::Image>& med,
                  eng::Handle<eng::Image>& high) {
    // The captions serve as entity names too. Their order is the order of the levels passed to
    // `set`, 0 to 2, and has to match the markers below.
    const char* captions[] = {"LOW", "MEDIUM", "HIGH"};
    eng::Handle<eng::Image>* markers[] = {&low, &med, &high};
    for (int level = 0; level < 3; ++level) {
        // Rows start at -84, -150 and -216. The last one ends at -274, inside the card's 300. A
        // marker is 48 high beside a button of 58, so it sits 5 lower to be centred on it.
        const float y = -84 - 66.0f * static_cast<float>(level);
        Button(card, captions[level], kTopLeft, {40, y}, {360, 58}, captions[level],
               CallWith(menu, set, level));
        *markers[level] = &Picture(card, std::string(captions[level]) + "Marker", kTopLeft,
                                   {420, y - 5}, {48, 48});
    }
}

// An on/off setting shown as a button whose caption says what a press will do.
void SwitchButton(MainMenu& menu, eng::Transform& card, void (MainMenu::*flip)(),
                  eng::Handle<eng::Text>& caption, eng::Handle<eng::Image>& marker) {
    // The caption is left empty here, and the menu gets the handle it needs to write it.
    eng::Button& button =
        Button(card, "Switch", kTopLeft, {40, -100}, {400, 64}, "", Call(menu, flip), true);
    // Relies on the button widget having a child named "Text" with a text component. The result of
    // Find is used at once, so renaming that child breaks every switch screen.
    caption = button.GetEntity().GetTransform().Find("Text")->GetEntity().GetComponent<eng::Text>();
    // Eight lower than the button, which centres 48 on its height of 64.
    marker = &Picture(card, "Marker", kTopLeft, {460, -108}, {48, 48});
}

void BuildOptions(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& screen = Screen(canvas, "OptionsPanel");
    menu.optionsPanel = &screen.GetEntity();
    Heading(screen, "OPTIONS");
    // Eight buttons, clear of the heading above and of the back button below.
    eng::Transform& column = Card(screen, "Buttons", {0, 0.5f}, {36, 5}, {372, 530});
    struct Entry {
        const char* caption;
        void (MainMenu::*operation)();
    };
    constexpr Entry kEntries[] = {
        {"STEERING ASSIST", &MainMenu::ControlAssistanceOptions},
        {"AUDIO", &MainMenu::AudioOptions},
        {"REAR VIEW MIRROR", &MainMenu::RearViewMirrorOptions},
        {"IN-RACE STANDINGS", &MainMenu::InGameStandingsOptions},
        {"GRAPHICS QUALITY", &MainMenu::QualityOptions},
        {"RESOLUTION", &MainMenu::ResolutionOptions},
        {"ENGINE DAMAGE", &MainMenu::EngineOptions},
        {"WHEEL DAMAGE", &MainMenu::WheelOptions},
    };
    // A tighter step than on the main panel: 58 high every 64 leaves 6 between buttons. The eighth
    // starts at -18 - 7 x 64 = -466 and ends at -524, and the card is 530 high.
    float y = -18;
    for (const Entry& entry : kEntries) {
        // The caption is also the entity's name, so captions should stay distinct within the
        // column.
        Button(column, entry.caption, kTop, {0, y}, {324, 58}, entry.caption,
               Call(menu, entry.operation));
        y -= 64;
    }
}

void BuildSteeringAssist(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& card =
        SettingScreen(canvas, "ControlAssistPanel", "STEERING ASSIST",
                      "How much the car helps you hold your line", menu.controlAssistPanel);
    Caption(card, "Off", kTopLeft, {40, -100}, {80, 30}, "OFF");
    Caption(card, "Full", {1, 1}, {-40, -100}, {80, 30}, "FULL");
    // No listener is added to this slider. The menu has its handle, and the Save button is what
    // calls the menu, so moving the slider and then going back calls no save from here.
    menu.steeringAssistanceSlider = &Bar(card, "Assist", kTop, {0, -134}, {480, 40});
    Button(card, "Save", {0, 0}, {40, 24}, {220, 60}, "SAVE",
           Call(menu, &MainMenu::SaveAssistanceSettings), true);
    Button(card, "Back", {1, 0}, {-40, 24}, {220, 60}, "BACK", Call(menu, &MainMenu::Back));
}

void BuildAudio(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& card = SettingScreen(canvas, "AudioOptionsPanel", "AUDIO",
                                         "Music and sound effects", menu.audioOptionsPanel);
    // The menu's methods take no argument while the toggles report a bool, so each action is
    // wrapped in a lambda that drops the value. The menu has the toggles' handles for reading
    // their state.
    const auto music = Call(menu, &MainMenu::TurnOnOffMusic);
    const auto effects = Call(menu, &MainMenu::TurnOnOFFSFX);
    menu.musicToggle =
        &Switch(card, "Music", kTopLeft, {40, -80}, "MUSIC", [music](bool) { music(); });
    menu.SFXToggle = &Switch(card, "Effects", kTopLeft, {40, -148}, "SOUND EFFECTS",
                             [effects](bool) { effects(); });
    Caption(card, "VolumeCaption", kTopLeft, {40, -214}, {480, 28}, "MUSIC VOLUME")
        .SetAlignment(eng::TextAnchor::MiddleLeft);
    // Unlike the steering slider, this one calls the menu at every change. The new value is
    // dropped here as well, and the menu can read it from the handle stored below.
    eng::Slider& volume = Bar(card, "MusicVolume", kTopLeft, {40, -248}, {480, 36});
    volume.OnValueChanged().AddListener(
        [set = Call(menu, &MainMenu::SetMusicVolume)](float) { set(); });
    menu.musicVolumeSlider = &volume;
}

void BuildSettings(MainMenu& menu, eng::Transform& canvas) {
    // The inner call runs first: it makes the screen, records its panel in the menu and returns
    // the card that the outer helper fills. The remaining arguments are the method to call and the
    // fields to set.
    SwitchButton(menu,
                 SettingScreen(canvas, "RearViewOptionsPanel", "REAR VIEW MIRROR",
                               "A mirror at the top of the race screen", menu.rearViewOptionsPanel),
                 &MainMenu::EnableRearView, menu.rearViewMirrorText, menu.rearViewMirrorTickCross);
    SwitchButton(
        menu,
        SettingScreen(canvas, "InGameStandingsOptionsPanel", "IN-RACE STANDINGS",
                      "Every car's place, shown while you race", menu.inGameStandingsOptionsPanel),
        &MainMenu::EnableInRaceStandings, menu.inRaceStandingsText, menu.inRaceStandingsTickCross);
    // The level screens differ only in their words, their setter and their three marker fields, so
    // a new one needs those fields in the menu and one more call like this.
    LevelButtons(
        menu,
        SettingScreen(canvas, "QualityOptionsPanel", "GRAPHICS QUALITY",
                      "Lower levels draw less for a smoother race", menu.qualityOptionsPanel),
        &MainMenu::SetGraphicsQuality, menu.qualityLowTick, menu.qualityMedTick,
        menu.qualityHighTick);
    LevelButtons(menu,
                 SettingScreen(canvas, "ResolutionOptionsPanel", "RESOLUTION",
                               "The size the game is drawn at", menu.resolutionOptionsPanel),
                 &MainMenu::SetScreenResolution, menu.resolutionLowTick, menu.resolutionMedTick,
                 menu.resolutionHighTick);
    LevelButtons(menu,
                 SettingScreen(canvas, "EngineOptionsPanel", "ENGINE DAMAGE",
                               "How soon hard knocks hurt the engine", menu.engineOptionsPanel),
                 &MainMenu::SetEngineDamage, menu.engineLowTick, menu.engineMedTick,
                 menu.engineHighTick);
    LevelButtons(menu,
                 SettingScreen(canvas, "WheelOptionsPanel", "WHEEL DAMAGE",
                               "How soon hard knocks cost you a wheel", menu.wheelOptionsPanel),
                 &MainMenu::SetWheelDamage, menu.wheelLowTick, menu.wheelMedTick,
                 menu.wheelHighTick);
    // The markers above are made without a picture. The menu gets one tick and one cross to put on
    // all of them.
    menu.tickImage = MenuSprite(kTickSprite);
    menu.crossImage = MenuSprite(kCrossSprite);
}

// A bar along the bottom with arrows either side of what they step through.
eng::Transform& ArrowBar(MainMenu& menu, eng::Transform& screen, float width) {
    // The arrows take 20 of margin at each end, and the caller places its own widgets between
    // them. They call the shared PreviousArrow and NextArrow, so the menu decides what is stepped
    // through.
    eng::Transform& card = Card(screen, "Bar", kBottom, {0, 24}, {width, 100});
    Arrow(card, "Previous", {0, 0.5f}, {20, 0}, false, Call(menu, &MainMenu::PreviousArrow));
    Arrow(card, "Next", {1, 0.5f}, {-20, 0}, true, Call(menu, &MainMenu::NextArrow));
    return card;
}

// Makes two panels: an overview with a button for each class, and a panel that steps through
// trophies one at a time. The second has a single name label, which the menu fills in as the
// trophy changes.
void BuildTrophies(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& overview = Screen(canvas, "MainTrophiesPanel");
    menu.mainTrophiesPanel = &overview.GetEntity();
    Heading(overview, "TROPHY CABINET");
    eng::Transform& card = Card(overview, "Classes", kBottom, {0, 24}, {720, 100});
    Button(card, "Superstock", kCentre, {-170, 0}, {320, 60}, "SUPERSTOCK TROPHIES",
           Call(menu, &MainMenu::SuperstockTrophiesScreen), true);
    Button(card, "Derby", kCentre, {170, 0}, {320, 60}, "DERBY TROPHIES",
           Call(menu, &MainMenu::DerbyTrophiesScreen), true);

    eng::Transform& one = Screen(canvas, "TrophiesPanel");
    menu.trophiesPanel = &one.GetEntity();
    Heading(one, "TROPHIES");
    menu.trophyNameText = &ui::Label(ArrowBar(menu, one, 700), "TrophyName", kCentre, {0, 0},
                                     {520, 60}, "", 30, look::kText);
}

void BuildChampionshipScreens(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& teams = Screen(canvas, "ChampionshipTeamSelectPanel");
    menu.championshipTeamSelectPanel = &teams.GetEntity();
    Heading(teams, "CHAMPIONSHIP: YOUR TEAM");
    // Wide enough for the logo and the name beside the buttons, clear of the back button.
    eng::Transform& teamBar = ArrowBar(menu, teams, 860);
    // Measured from the bar's left edge, the logo spans 110 to 182, the name 196 to 440 and the
    // button 450 to 750 of 860. Only 10 are free between name and button, so widening either needs
    // a wider bar.
    menu.championshipTeamLogo = &Picture(teamBar, "Logo", {0, 0.5f}, {110, 0}, {72, 72});
    // The team's name is written once, to the quick race's team card; this screen shows it too.
    eng::Text& name = ui::Label(teamBar, "Name", {0, 0.5f}, {196, 0}, {244, 60}, "", 26,
                                look::kText, eng::TextAnchor::MiddleLeft);
    // `menu.teamName` is read at this moment, so the quick race's team card must already be built.
    // In the other order the mirror would be given a handle that is not set yet.
    name.GetEntity().AddComponent<ui::TextMirror>().source = menu.teamName;
    // Select and buy overlap here too, and the menu holds a handle to each.
    menu.selectChampTeamButton =
        EntityOf(Button(teamBar, "Select", {1, 0.5f}, {-110, 0}, {300, 60}, "SELECT TEAM",
                        Call(menu, &MainMenu::SelectChampionshipTeam), true));
    menu.buyChampTeamButton = EntityOf(Button(teamBar, "Buy", {1, 0.5f}, {-110, 0}, {300, 60},
                                              "BUY TEAM", Call(menu, &MainMenu::Buy), true));

    eng::Transform& cars = Screen(canvas, "ChampionshipVehicleSelectPanel");
    menu.championshipVehicleSelectPanel = &cars.GetEntity();
    Heading(cars, "CHAMPIONSHIP: YOUR CAR");
    // In a bar of 520, the button of 300 leaves 110 at each side for an arrow and its margin.
    Button(ArrowBar(menu, cars, 520), "Choose", kCentre, {0, 0}, {300, 60}, "DRIVE THIS CAR",
           Call(menu, &MainMenu::ChooseChampionshipVehicle), true);

    eng::Transform& select = Screen(canvas, "ChampionshipSelectPanel");
    menu.championshipSelectPanel = &select.GetEntity();
    Heading(select, "CHOOSE A CHAMPIONSHIP");
    // Clear of the back button: the arrows, buy and start; above them the name with its lock
    // line, which the longest names ("Palmerston North Derby Champs") need the width for.
    eng::Transform& bar = ArrowBar(menu, select, 820);
    // The bar below ends at 24 + 100 = 124, so 132 leaves a gap of 8 under the title card.
    eng::Transform& title = Card(select, "Title", kBottom, {0, 132}, {820, 76});
    // The name is 40 high and centred 10 above the middle, so it ends at -10, exactly where the
    // lock line of 24 centred at -22 begins. A larger height for either makes them overlap.
    menu.championshipName =
        &ui::Label(title, "Name", kCentre, {0, 10}, {780, 40}, "", 28, look::kText);
    menu.championshipLockedText = &Caption(title, "Locked", kCentre, {0, -22}, {780, 24}, "", 15);
    menu.selectChampionshipButton =
        EntityOf(Button(bar, "Start", {1, 0.5f}, {-100, 0}, {200, 60}, "START",
                        Call(menu, &MainMenu::StartChampionship), true));
    // Beside the start button rather than on top of it: start spans 520 to 720 of the bar and buy
    // 364 to 504. The menu gets no handle to this one.
    Button(bar, "Buy", {1, 0.5f}, {-316, 0}, {140, 60}, "BUY", Call(menu, &MainMenu::Buy));

    eng::Transform& saved = Screen(canvas, "ContinueChampionshipPanel");
    menu.continueChampionshipPanel = &saved.GetEntity();
    Heading(saved, "A CHAMPIONSHIP IS UNDER WAY");
    // Shown as a choice of three, 60 high in steps of 70. The last ends at -230 in a card of 260.
    eng::Transform& card = Card(saved, "Card", kCentre, {0, -20}, {480, 260});
    Button(card, "Continue", kTop, {0, -30}, {340, 60}, "CONTINUE",
           Call(menu, &MainMenu::ContinueChampionship), true);
    Button(card, "New", kTop, {0, -100}, {340, 60}, "NEW CHAMPIONSHIP",
           Call(menu, &MainMenu::NewChampionship));
    Button(card, "Back", kTop, {0, -170}, {340, 60}, "BACK", Call(menu, &MainMenu::Back));
}

void BuildBackupAndAbout(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& backup = Screen(canvas, "BackupPanel");
    menu.backupPanel = &backup.GetEntity();
    Heading(backup, "BACKUP & RESTORE");
    eng::Transform& card = Card(backup, "Card", {0, 0}, {24, 100}, {560, 250});
    Caption(card, "About", kTop, {0, -14}, {520, 56},
            "Keep your credits, unlocks and trophies\nsafe in your cloud storage", 20);
    // Saving and restoring belong to this component on the backup panel, not to the menu, so these
    // two buttons do not use Call. They share one handle, copied into each action and checked at
    // the press.
    auto& cloud = backup.GetEntity().AddComponent<MenuSaveLoad>();
    const eng::Handle<MenuSaveLoad> buttons(&cloud);
    Button(
        card, "Save", kTopLeft, {40, -90}, kRow, "BACK UP TO THE CLOUD",
        [buttons] {
            if (buttons) buttons->SaveToTheCloud();
        },
        true);
    Button(card, "Restore", kTopLeft, {40, -160}, kRow, "RESTORE FROM THE CLOUD", [buttons] {
        if (buttons) buttons->RestoreFromTheCloud();
    });

    eng::Transform& about = Screen(canvas, "AboutPanel");
    menu.aboutPanel = &about.GetEntity();
    Heading(about, "ABOUT");
    eng::Transform& text = Card(about, "Card", {0, 0}, {24, 100}, {640, 300});
    ui::Label(text, "Text", kTop, {0, -20}, {580, 200},
              "Two teams of four cars on an oval: team-mates share\n"
              "the points, and the team with more points wins.\n\n"
              "Race a quick race or a teams championship in\n"
              "superstock stock cars or in the demolition derby,\n"
              "earn credits, and fill your trophy cabinet.",
              22, look::kText, eng::TextAnchor::UpperLeft);
    eng::Text& version = Caption(text, "Version", {0, 0}, {20, 16}, {400, 30}, "", 18);
    version.SetAlignment(eng::TextAnchor::MiddleLeft);
    // The version label starts empty and is handed to the component that owns its text.
    about.GetEntity().AddComponent<UIVersionNumber>().versionText = &version;
}

}  // namespace

// None of these four reads a menu field that another one sets, so their order is free as far as
// the wiring goes.
void BuildSettingsScreens(MainMenu& menu, eng::Transform& canvas) {
    BuildOptions(menu, canvas);
    BuildSteeringAssist(menu, canvas);
    BuildAudio(menu, canvas);
    BuildSettings(menu, canvas);
}

// Only the championship screens depend on earlier work, the team name label made outside this
// function. The trophy and backup screens can be built at any point.
void BuildProgressScreens(MainMenu& menu, eng::Transform& canvas) {
    BuildTrophies(menu, canvas);
    BuildChampionshipScreens(menu, canvas);
    BuildBackupAndAbout(menu, canvas);
}

}  // namespace content::menu
