/*
 * Builds the logo scene along with the services set up beside it: the splash, the loading screen,
 * the sound manager, the platform dialogs, game services and cloud saving. Each helper makes its
 * own entities, and the canvases are stacked by sort order alone, so they don't depend on being
 * built in a certain sequence. Components are wired by pointers to the widgets they drive, and
 * widgets that must wait for their moment start hidden. The splash and the loader both get the
 * menu scene's name.
 */
#include "content/shell/logo_scene.h"

#include <string>

#include "content/audio/sound_bank.h"
#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/menu_navigator.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/screen_resolution_setting.h"
#include "game/shell/service_dialogs.h"
#include "game/shell/splash_screen.h"
#include "game/shell/ui_version_number.h"
#include "game/shell/zekro_cloud_saving.h"
#include "game/shell/zekro_game_services.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
// A higher order draws on top: the fade covers the logo, the loading screen covers the fade, and
// the dialogs stay above them all.
constexpr int kSortLogo = 0;
constexpr int kSortFade = 100;
constexpr int kSortLoading = 200;
constexpr int kSortDialogs = 300;
// 40 squares of 18 make a strip 720 wide, the same as the two 360 wide team bands together.
constexpr int kCheckerSquares = 40;
constexpr float kCheckerSize = 18;

// Two rows of black and white squares, centred on `y`.
void CheckerStrip(eng::Transform& parent, const std::string& name, float y) {
    eng::Transform& strip =
        ui::Place(parent, name, kCentre, {0, y}, {kCheckerSquares * kCheckerSize, 2 * kCheckerSize})
            .GetTransform();
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < kCheckerSquares; ++i) {
            const bool white = (i + row) % 2 == 0;
            // The row number doubles as the vertical anchor: row 0 is pinned to the strip's bottom
            // edge and row 1 to its top. The strip is exactly two squares high, so they meet
            // without a gap.
            ui::Panel(strip, "Square", {0, static_cast<float>(row)}, {i * kCheckerSize, 0},
                      {kCheckerSize, kCheckerSize},
                      white ? Color{0.93f, 0.93f, 0.93f, 1} : Color{0.08f, 0.08f, 0.09f, 1});
        }
    }
}

void BuildLogo() {
    eng::Transform& canvas = ui::MakeCanvas("Logo", kSortLogo).GetTransform();
    CheckerStrip(canvas, "CheckerTop", 150);
    // Centred at -180 and 180 and 360 wide each, the bands meet in the middle under the upper
    // strip.
    ui::Panel(canvas, "HomeBand", kCentre, {-180, 58}, {360, 10}, look::kHomeTeam);
    ui::Panel(canvas, "AwayBand", kCentre, {180, 58}, {360, 10}, look::kAwayTeam);
    ui::Label(canvas, "Title", kCentre, {0, 0}, {1000, 110}, "<b>OVAL TEAMS</b>", 92, look::kText);
    ui::Label(canvas, "Racing", kCentre, {0, -78}, {1000, 60}, "<b>R A C I N G</b>", 44,
              look::kAccent);
    CheckerStrip(canvas, "CheckerBottom", -150);
    ui::Label(canvas, "Classes", kCentre, {0, -215}, {1000, 36}, "Superstock  |  Demolition Derby",
              22, look::kMuted);
    // The label starts empty and is handed to UIVersionNumber, which holds it as its versionText.
    auto& version = ui::Label(canvas, "Version", {1, 0}, {-16, 12}, {300, 28}, "", 16, look::kMuted,
                              eng::TextAnchor::LowerRight);
    eng::Entity::Create("VersionNumber").AddComponent<UIVersionNumber>().versionText = &version;
}

void BuildSplash() {
    eng::Transform& canvas = ui::MakeCanvas("ScreenFade", kSortFade).GetTransform();
    eng::Entity& overlay = ui::Fill(canvas, "Fade");
    auto& fade = overlay.AddComponent<eng::Image>();
    // Clear as authored, so the fade-out runs: it makes the overlay opaque and clears it.
    eng::Color clear = look::kBackground;
    clear.a = 0;
    fade.SetColor(clear);
    // The overlay covers the whole screen even while clear, so it must not catch clicks meant for
    // what lies below.
    fade.SetRaycastTarget(false);
    auto& splash = eng::Entity::Create("SplashScreen").AddComponent<SplashScreen>();
    splash.screenFade = &fade;
    splash.menuScene = kMenuSceneName;
}

// The loader sits on the root, outside the panel it controls, so hiding the panel does not switch
// the loader off. The canvas is made by hand as a child of that root, which keeps the loading
// screen and its loader in one hierarchy.
void BuildSceneLoader() {
    eng::Entity& root = eng::Entity::Create("SceneController");
    eng::Entity& canvasObject = eng::Entity::Create("LoadingCanvas", root.GetTransform());
    auto& canvas = canvasObject.AddComponent<eng::Canvas>();
    canvas.SetScaleWithScreenSize(ui::kReferenceResolution, 0.5f);
    canvas.SetSortOrder(kSortLoading);

    eng::Entity& panel = ui::Fill(canvasObject.GetTransform(), "LoadingPanel");
    panel.AddComponent<eng::Image>().SetColor(look::kBackground);
    eng::Transform& p = panel.GetTransform();
    ui::Label(p, "Loading", kCentre, {0, 50}, {600, 50}, "<b>LOADING</b>", 34, look::kText);
    ui::Panel(p, "BarBack", kCentre, {0, -10}, {520, 16}, look::kPanel);
    // Same place and size as BarBack, which shows through wherever the bar is not filled. A
    // horizontal fill from 0 means it starts out invisible.
    auto& bar = ui::Panel(p, "Bar", kCentre, {0, -10}, {520, 16}, look::kAccent);
    bar.SetType(eng::ImageType::Filled);
    bar.SetFillMethod(eng::FillMethod::Horizontal);
    bar.SetFillAmount(0);
    auto& percent = ui::Label(p, "Percent", kCentre, {0, -50}, {300, 36}, "0%", 24, look::kMuted);
    panel.SetActive(false);

    auto& loader = root.AddComponent<Vrek::QelSceneController>();
    loader.menuScene = kMenuSceneName;
    loader.loadingPanel = &panel;
    loader.progressBar = &bar;
    loader.progressText = &percent;
}

// A hidden full-screen backdrop with a centred panel and its title.
eng::Transform& DialogPanel(eng::Transform& canvas, const char* name, Vec2 size, eng::Entity*& out,
                            eng::Text*& title) {
    eng::Entity& backdrop = ui::Fill(canvas, name);
    backdrop.AddComponent<eng::Image>().SetColor(look::kBackdrop);
    eng::Transform& panel =
        ui::Panel(backdrop.GetTransform(), "Panel", kCentre, {0, 0}, size, look::kPanel)
            .GetTransform();
    // The title is 40 narrower than the panel, a margin of 20 on either side: 580 in a 620 wide
    // dialog.
    title =
        &ui::Label(panel, "Title", {0.5f, 1}, {0, -20}, {size.x - 40, 40}, "", 28, look::kAccent);
    backdrop.SetActive(false);
    out = &backdrop;
    return panel;
}

void BuildServiceDialogs() {
    auto& canvas = ui::MakeCanvas("PlatformDialogs", kSortDialogs);
    auto& dialogs = canvas.GetEntity().AddComponent<Vrek::ServiceDialogs>();
    eng::Transform& root = canvas.GetTransform();

    eng::Entity* alert = nullptr;
    eng::Text* alertTitle = nullptr;
    eng::Transform& alertPanel = DialogPanel(root, "Alert", {620, 260}, alert, alertTitle);
    dialogs.alertPanel = alert;
    dialogs.alertTitle = alertTitle;
    dialogs.alertMessage =
        &ui::Label(alertPanel, "Message", kCentre, {0, 10}, {560, 110}, "", 20, look::kText);
    for (size_t i = 0; i < Vrek::ServiceDialogs::kMaxButtons; ++i) {
        // Converted to float before subtracting, as an unsigned 0 minus 1 would wrap round.
        // Indices 0, 1 and 2 give -190, 0 and 190, which leaves 20 between buttons 170 wide.
        const float x = (static_cast<float>(i) - 1) * 190;
        auto& button = ui::TextButton(alertPanel, "Button" + std::to_string(i), {0.5f, 0}, {x, 26},
                                      {170, 52}, "OK", look::kButton);
        dialogs.alertButtons[i] = &button;
        // The label is looked up below the button so that the dialog can hold the text as well as
        // the button itself.
        dialogs.alertButtonLabels[i] = button.GetEntity().GetComponentInChildren<eng::Text>();
    }

    eng::Entity* achievements = nullptr;
    eng::Text* achievementsTitle = nullptr;
    eng::Transform& achievementsPanel =
        DialogPanel(root, "Achievements", {620, 520}, achievements, achievementsTitle);
    // This title is set once here, unlike the alert's, which stays empty at this point.
    achievementsTitle->SetText("Achievements");
    dialogs.achievementsPanel = achievements;
    dialogs.achievementsList = &ui::Label(achievementsPanel, "List", kCentre, {0, 0}, {540, 360},
                                          "", 20, look::kText, eng::TextAnchor::UpperLeft);
    dialogs.achievementsClose = &ui::TextButton(achievementsPanel, "Close", {0.5f, 0}, {0, 26},
                                                {170, 52}, "Close", look::kButton);

    // A player at the keyboard or the pad answers them too, and goes back out of the view.
    auto& navigator = canvas.GetEntity().AddComponent<Vrek::MenuNavigator>();
    navigator.canvas = &canvas;
    navigator.roots = {alert, achievements};
    navigator.highlight = &ui::FocusHighlight(root, look::kAccent);
    // Cancel goes through the game services instead of hiding the panel directly. It concerns the
    // achievements view only; an alert is not closed by it.
    navigator.onCancel = [] { eng::GameServices::Current().CloseAchievementsView(); };
}

void BuildLogoScene() {
    ui::MakeBackdropCamera(look::kBackground);
    BuildLogo();
    BuildSplash();
    BuildSceneLoader();
    BuildSoundManager();
    BuildServiceDialogs();
    eng::Entity::Create("GameServices").AddComponent<Zekro_GameServices>();
    eng::Entity::Create("CloudSaving").AddComponent<Zekro_CloudSaving>();
    eng::Entity::Create("ScreenSetup").AddComponent<ScreenResolutionSetting>();
    // A championship prize the last run left unpaid is owed again; the main menu pays it.
    PlayerInfo::LoadPendingRewards();
}

}  // namespace

// Takes build index 1, directly after the boot scene's 0.
void RegisterLogoScene() {
    eng::SceneManager::Register(kLogoSceneName, 1, [](eng::Scene&) { BuildLogoScene(); });
}

}  // namespace content
