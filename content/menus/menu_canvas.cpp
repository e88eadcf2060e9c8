/*
 * Builds the main menu's panels from widgets and wires them in two directions: handles to panels,
 * labels and buttons go into the menu's fields, and the widgets get actions that call the menu's
 * methods. BuildMenuCanvas makes the canvas and runs the builders one screen at a time, with the
 * widgets shared by the screens last. The screens are made side by side under the canvas root, and
 * which of them is up is left to the menu. Some builders read fields set earlier, so their order
 * matters.
 */
#include "content/menus/menu_canvas.h"

#include "content/menus/menu_canvas_parts.h"
#include "content/menus/menu_sprites.h"
#include "content/shell/shell_look.h"
#include "content/ui/text_backing.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/championships/coin_flip.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/main_menu.h"
#include "game/menus/widgets/toggle_time_of_day.h"
#include "game/shell/menu_game_services.h"
#include "game/shell/qel_scene_controller.h"

namespace content {

namespace menu {

// The method is fixed when the widget is made, but the menu is looked up through its handle at
// every call, because a captured reference would dangle if the widget outlived it.
Action Call(Vrek::MainMenu& menu, void (Vrek::MainMenu::*operation)()) {
    return [target = eng::Handle<Vrek::MainMenu>(&menu), operation] {
        if (Vrek::MainMenu* m = target.Get()) (m->*operation)();
    };
}

// `value` is copied into the action, so several buttons can share one method and differ only in
// the number they pass, as the low, medium and high buttons do with 0, 1 and 2.
Action CallWith(Vrek::MainMenu& menu, void (Vrek::MainMenu::*operation)(int), int value) {
    return [target = eng::Handle<Vrek::MainMenu>(&menu), operation, value] {
        if (Vrek::MainMenu* m = target.Get()) (m->*operation)(value);
    };
}

}  // namespace menu

namespace {

using eng::Vec2;
using Vrek::MainMenu;
using namespace menu;

constexpr Vec2 kWide{300, 60};
constexpr eng::Color kLockTint{0.96f, 0.70f, 0.16f, 1};

// The menu's button fields hold entities rather than Button components, so a whole button can be
// switched on or off with its caption.
eng::Handle<eng::Entity> EntityOf(const eng::Button& button) {
    return &button.GetEntity();
}

// The credits, the price tag with its lock and the back button, shared by the screens.
void BuildShared(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& credits = Card(canvas, "Credits", {1, 1}, {-24, -20}, {250, 70});
    Caption(credits, "Caption", {0, 1}, {14, -4}, {220, 24}, "CREDITS", 16)
        .SetAlignment(eng::TextAnchor::MiddleLeft);
    menu.playerCurrency = &ui::Label(credits, "Amount", {0, 0}, {14, 4}, {222, 40}, "", 30,
                                     look::kAccent, eng::TextAnchor::MiddleLeft);

    // It stands over the showroom's centre line: a backing, shown with a price, keeps it legible.
    eng::Transform& tag = Card(canvas, "PriceTag", kBottom, {0, 206}, {320, 48});
    eng::Image& lock = Picture(tag, "Lock", {0, 0.5f}, {4, 0}, {44, 44});
    lock.SetTexture(MenuSprite(kLockSprite));
    lock.SetColor(kLockTint);
    menu.lockImage = &lock.GetEntity();
    menu.itemPriceText = &ui::Label(tag, "Price", {0, 0.5f}, {56, 0}, {252, 48}, "", 30,
                                    look::kAccent, eng::TextAnchor::MiddleCenter);
    // The price starts empty, so the card's own image starts disabled. The backing follows the
    // price label, which has to be created before this line.
    tag.GetEntity().GetComponent<eng::Image>()->SetEnabled(false);
    tag.GetEntity().AddComponent<ui::TextBacking>().text = menu.itemPriceText;

    // An outer panel of the button's own size. The menu is handed this panel, not the button
    // inside it.
    eng::Transform& back =
        ui::Place(canvas, "BackButton", {0, 0}, {24, 24}, {180, 60}).GetTransform();
    Button(back, "Back", kCentre, {0, 0}, {180, 60}, "BACK", Call(menu, &MainMenu::Back));
    menu.backButtonPanel = &back.GetEntity();
}

void BuildMain(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& screen = Screen(canvas, "MainPanel");
    menu.mainPanel = &screen.GetEntity();
    ui::Label(screen, "Title", kTopLeft, {44, -34}, {720, 70}, "<b>OVAL TEAMS RACING</b>", 50,
              look::kText, eng::TextAnchor::MiddleLeft);
    ui::Label(screen, "Subtitle", kTopLeft, {46, -96}, {720, 34},
              "TWO TEAMS. FOUR CARS EACH. ONE OVAL.", 22, look::kAccent,
              eng::TextAnchor::MiddleLeft);
    eng::Transform& column = Card(screen, "Buttons", {0, 0.5f}, {36, -50}, {372, 568});
    struct Entry {
        const char* name;
        const char* caption;
        void (MainMenu::*operation)();
    };
    constexpr Entry kEntries[] = {
        {"QuickRace", "QUICK RACE", &MainMenu::ChooseQuickRaceClass},
        {"Championship", "CHAMPIONSHIP", &MainMenu::ChooseChampClass},
        {"Trophies", "TROPHIES", &MainMenu::TrophiesScreen},
        {"Options", "OPTIONS", &MainMenu::Options},
        {"Backup", "BACKUP & RESTORE", &MainMenu::BackupRestore},
        {"About", "ABOUT", &MainMenu::About},
    };
    // Buttons are 58 high and step by 68, which leaves 10 between them. The six in the table run
    // from -22 to -362, and the two added after the loop land at -430 and -498. The last one ends
    // at -556 in a card 568 high, so a further button needs a taller card.
    float y = -22;
    for (const Entry& entry : kEntries) {
        // The comparison is true for the first entry alone, which gets the flag the other buttons
        // in this column leave out. It is exact because y has not been changed yet; a new starting
        // value has to be changed here as well.
        Button(column, entry.name, kTop, {0, y}, {324, 58}, entry.caption,
               Call(menu, entry.operation), y == -22);
        y -= 68;
    }
    // The kit garage is a scene of its own, outside the menu's screens.
    Button(column, "KitGarage", kTop, {0, y}, {324, 58}, "KIT GARAGE", [] {
        // The loader is looked up when the button is pressed, not when the scene is built, so it
        // need not exist yet at build time. Without one the press is logged and the menu stays as
        // it is.
        if (Vrek::QelSceneController* loader = Vrek::QelSceneController::Current())
            loader->LoadScene(Vrek::MenuManager::kSceneName);
        else
            eng::Log::Error("Main menu: there is no scene loader to open the kit garage with");
    });
    y -= 68;
    // The component lives on the main panel's entity. The button keeps a handle to it and checks
    // that handle at each press.
    auto& achievements = screen.GetEntity().AddComponent<MenuGameServices>();
    Button(column, "Achievements", kTop, {0, y}, {324, 58}, "ACHIEVEMENTS",
           [services = eng::Handle<MenuGameServices>(&achievements)] {
               if (services) services->ShowAchievements();
           });
}

// Two big choices in a card, with a way back since the back button is not shown here.
eng::Transform& ClassScreen(MainMenu& menu, eng::Transform& canvas, const char* name,
                            void (MainMenu::*superstock)(), void (MainMenu::*derby)()) {
    // Used for both the quick race and the championship: the layout is the same and only the two
    // methods differ. The caller stores the returned screen in the menu field it belongs to.
    eng::Transform& screen = Screen(canvas, name);
    Heading(screen, "CHOOSE A CLASS");
    eng::Transform& card = Card(screen, "Classes", kCentre, {0, -20}, {700, 330});
    Button(card, "Superstock", {0.5f, 1}, {-165, -40}, {300, 130}, "SUPERSTOCK",
           Call(menu, superstock), true);
    Caption(card, "SuperstockText", {0.5f, 1}, {-165, -190}, {300, 40},
            "Stock cars, wheel to wheel");
    Button(card, "Derby", {0.5f, 1}, {165, -40}, {300, 130}, "DEMOLITION DERBY", Call(menu, derby),
           true);
    Caption(card, "DerbyText", {0.5f, 1}, {165, -190}, {300, 40}, "Last car running wins");
    Button(card, "Back", kBottom, {0, 24}, {200, 56}, "BACK", Call(menu, &MainMenu::Back));
    return screen;
}

void BuildTrackSelect(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& screen = Screen(canvas, "TrackSelectPanel");
    menu.trackSelectPanel = &screen.GetEntity();
    Heading(screen, "CHOOSE A TRACK");
    eng::Transform& card = Card(screen, "Track", kBottom, {0, 24}, {760, 170});
    Arrow(card, "Previous", {0, 1}, {24, -18}, false, Call(menu, &MainMenu::PreviousArrow));
    menu.trackName = &ui::Label(card, "TrackName", kTop, {0, -18}, {560, 64}, "", 40, look::kText);
    Arrow(card, "Next", {1, 1}, {-24, -18}, true, Call(menu, &MainMenu::NextArrow));
    // The group must exist before the toggles, since each one is handed to it as it is made.
    auto& times = card.GetEntity().AddComponent<eng::ToggleGroup>();
    auto& timeOfDay = card.GetEntity().AddComponent<ToggleTimeOfDay>();
    timeOfDay.mainMenu = &menu;
    const struct {
        const char* name;
        const char* caption;
        eng::Handle<eng::Toggle> ToggleTimeOfDay::*toggle;
    } kTimes[] = {{"Day", "DAY", &ToggleTimeOfDay::dayToggle},
                  {"Sunset", "SUNSET", &ToggleTimeOfDay::sunsetToggle},
                  {"Night", "NIGHT", &ToggleTimeOfDay::nightToggle}};
    // The toggles are 150 wide and centred at -250, -90 and 70. The last one ends at 145, just
    // short of the button on the right, which begins at 156.
    float x = -250;
    for (const auto& time : kTimes) {
        // The callback is empty on purpose of the wiring: ToggleTimeOfDay holds the menu and all
        // three toggles, so the choice goes through that component.
        eng::Toggle& toggle =
            Choice(card, time.name, kBottom, {x, 20}, {150, 56}, time.caption, times, [](bool) {});
        timeOfDay.*time.toggle = &toggle;
        // Only the first position, -250, is below -200, so Day is the one that starts on. Moving
        // the row can change which toggles pass this test.
        if (x < -200) toggle.SetIsOn(true);
        x += 160;
    }
    // Select and buy share one place and size and would cover each other if both were active, so
    // the menu gets a handle to each.
    menu.selectTrackButton = EntityOf(Button(card, "Select", {1, 0}, {-24, 20}, {200, 56}, "SELECT",
                                             Call(menu, &MainMenu::SelectTrack), true));
    menu.buyTrackButton = EntityOf(
        Button(card, "Buy", {1, 0}, {-24, 20}, {200, 56}, "BUY", Call(menu, &MainMenu::Buy), true));
}

// A team's card: its logo, name and arrows.
eng::Transform& TeamCard(eng::Transform& screen, const char* name, Vec2 anchor, Vec2 position,
                         const char* caption, eng::Handle<eng::Image>& logo,
                         eng::Handle<eng::Text>& teamName) {
    // `logo` and `teamName` are references to the menu's own fields and are filled in here, while
    // the card is returned so the caller can add the arrows that suit it.
    eng::Transform& card = Card(screen, name, anchor, position, {380, 200});
    Caption(card, "Caption", kTop, {0, -8}, {340, 30}, caption, 20);
    logo = &Picture(card, "Logo", {0, 1}, {24, -46}, {96, 96});
    teamName = &ui::Label(card, "Name", {0, 1}, {134, -60}, {230, 64}, "", 30, look::kText,
                          eng::TextAnchor::MiddleLeft);
    return card;
}

void BuildTeamSelect(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& screen = Screen(canvas, "TeamSelectPanel");
    menu.teamSelectPanel = &screen.GetEntity();
    Heading(screen, "YOUR TEAM AND YOUR OPPONENT");
    eng::Transform& own =
        TeamCard(screen, "OwnTeam", {0, 0}, {24, 100}, "YOUR TEAM", menu.teamLogo, menu.teamName);
    // PreviousArrow and NextArrow also serve the track and car screens, so the menu itself must
    // know what they step through. The opponent's card is up at the same time as this one and
    // needs a pair of its own.
    Arrow(own, "Previous", {0, 0}, {134, 16}, false, Call(menu, &MainMenu::PreviousArrow));
    Arrow(own, "Next", {0, 0}, {214, 16}, true, Call(menu, &MainMenu::NextArrow));
    eng::Image& lock = Picture(own, "Lock", {1, 1}, {-14, -10}, {40, 40});
    lock.SetTexture(MenuSprite(kLockSprite));
    lock.SetColor(kLockTint);
    menu.quickTeamsLockImage = &lock.GetEntity();

    eng::Transform& rival = TeamCard(screen, "Opponent", {1, 0}, {-24, 100}, "OPPONENT",
                                     menu.opponentTeamLogo, menu.opponentTeamName);
    Arrow(rival, "Previous", {0, 0}, {134, 16}, false,
          Call(menu, &MainMenu::PreviousOpponentArrow));
    Arrow(rival, "Next", {0, 0}, {214, 16}, true, Call(menu, &MainMenu::NextOpponentArrow));

    // As on the track screen, select and buy lie on the same spot and the menu holds both.
    menu.selectTeamButton =
        EntityOf(Button(screen, "Select", kBottom, {0, 130}, kWide, "SELECT TEAM",
                        Call(menu, &MainMenu::SelectTeam), true));
    menu.buyTeamButton = EntityOf(Button(screen, "Buy", kBottom, {0, 130}, kWide, "BUY TEAM",
                                         Call(menu, &MainMenu::Buy), true));
}

// Only the panel is handed to the menu: this screen has no label or picture to fill in, just the
// two arrows and the choice between them.
void BuildCarSelect(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& screen = Screen(canvas, "CarSelectPanel");
    menu.carSelectPanel = &screen.GetEntity();
    Heading(screen, "CHOOSE YOUR CAR");
    eng::Transform& card = Card(screen, "Car", kBottom, {0, 24}, {520, 100});
    Arrow(card, "Previous", {0, 0.5f}, {24, 0}, false, Call(menu, &MainMenu::PreviousArrow));
    Button(card, "Choose", kCentre, {0, 0}, kWide, "DRIVE THIS CAR",
           Call(menu, &MainMenu::ChooseVehicle), true);
    Arrow(card, "Next", {1, 0.5f}, {-24, 0}, true, Call(menu, &MainMenu::NextArrow));
}

// `menu.coin` is dereferenced while the screen is being built, so it must be set before
// BuildMenuCanvas is called. The coin screen gets three actions: heads, tails, and the start of
// the race.
void BuildCoinToss(MainMenu& menu, eng::Transform& canvas) {
    menu.coinFilpPanel =
        &CoinTossScreen(canvas, *menu.coin, Call(menu, &MainMenu::ChooseHeads),
                        Call(menu, &MainMenu::ChooseTails), Call(menu, &MainMenu::StartQuickRace))
             .GetEntity();
}

}  // namespace

void BuildMenuCanvas(MainMenu& menu) {
    eng::Canvas& canvas = ui::MakeCanvas("MenuCanvas", 0);
    eng::Transform& root = canvas.GetTransform();
    BuildMain(menu, root);
    menu.chooseQuickClassPanel =
        &ClassScreen(menu, root, "ChooseQuickClassPanel", &MainMenu::ChooseSSQuickRace,
                     &MainMenu::ChooseDerbyQuickRace)
             .GetEntity();
    menu.chooseChampsClassPanel =
        &ClassScreen(menu, root, "ChooseChampsClassPanel", &MainMenu::ChooseSSChamps,
                     &MainMenu::ChooseDerbyChamps)
             .GetEntity();
    // Sets `menu.trackName` and the track buttons; the team screen after it sets `menu.teamName`,
    // which a later screen reads.
    BuildTrackSelect(menu, root);
    BuildTeamSelect(menu, root);
    BuildCarSelect(menu, root);
    BuildCoinToss(menu, root);
    BuildSettingsScreens(menu, root);
    // Stays after BuildTeamSelect, because the championship team screen mirrors the label made
    // there.
    BuildProgressScreens(menu, root);
    // These widgets hang on the canvas root rather than on a screen, so hiding one screen does not
    // hide them.
    BuildShared(menu, root);

    // Bound to the same method as the back button, so going back by keyboard or pad takes the same
    // path as a click.
    AddNavigator(canvas, Call(menu, &MainMenu::Back));
}

}  // namespace content
