/*
 * Builds the scene the game starts in: device set-up components, a canvas with a starting notice,
 * and a permission gate with two panels that begin hidden. The gate component holds both panels,
 * while the button listeners hold handles to the gate and the permission check and call back into
 * them. Nothing here shows a panel or moves on to another scene; that is left to the components.
 */
#include "content/shell/boot_scene.h"

#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/shell/check_if_permissions_required.h"
#include "game/shell/my_permission_check.h"
#include "game/shell/native_screen_resolution.h"
#include "game/shell/quality_setup.h"
#include "game/shell/screen_resolution.h"

namespace content {

namespace {

using eng::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kPanelSize{640, 300};
constexpr Vec2 kButtonSize{200, 56};

// A hidden panel with a title and a message; its buttons are added by the caller.
eng::Entity& PermissionPanel(eng::Transform& canvas, const char* name, const char* title,
                             const char* message) {
    eng::Entity& backdrop = ui::Fill(canvas, name);
    backdrop.AddComponent<eng::Image>().SetColor(look::kBackdrop);
    eng::Transform& panel =
        ui::Panel(backdrop.GetTransform(), "Panel", kCentre, {0, 0}, kPanelSize, look::kPanel)
            .GetTransform();
    ui::Label(panel, "Title", {0.5f, 1}, {0, -24}, {600, 40}, title, 30, look::kAccent);
    ui::Label(panel, "Message", kCentre, {0, 10}, {580, 120}, message, 20, look::kText);
    backdrop.SetActive(false);
    return backdrop;
}

void BuildBootScene() {
    ui::MakeBackdropCamera(look::kBackground);

    eng::Entity& setup = eng::Entity::Create("DeviceSetup");
    // Added first because it records the native size, which has to happen before the resolution is
    // changed.
    setup.AddComponent<Qel::NativeScreenResolution>();
    setup.AddComponent<ScreenResolution>();
    setup.AddComponent<QualitySetup>();

    eng::Transform& canvas = ui::MakeCanvas("Canvas", 0).GetTransform();
    ui::Label(canvas, "Starting", {0.5f, 0}, {0, 40}, {400, 30}, "Starting...", 18, look::kMuted);

    eng::Entity& ask = PermissionPanel(
        canvas, "PermissionPanel", "Storage access",
        "Oval Teams Racing keeps your credits, teams and championships in the device's storage. "
        "Allow access to play.");
    eng::Entity& denied = PermissionPanel(
        canvas, "PermissionDeniedPanel", "No storage access",
        "Without storage access the game cannot keep your progress. Allow it in the device's "
        "settings, then start the game again.");

    eng::Entity& gateObject = eng::Entity::Create("PermissionGate");
    auto& gate = gateObject.AddComponent<CheckIfPermissionsRequired>();
    auto& check = gateObject.AddComponent<MyPermissionCheck>();
    gate.permission = &ask;
    gate.permissionDenied = &denied;

    // The listeners keep handles instead of references, so a press after the component is gone
    // finds null and does nothing.
    const eng::Handle<CheckIfPermissionsRequired> gateHandle = &gate;
    const eng::Handle<MyPermissionCheck> checkHandle = &check;
    // The result is dereferenced without a check because PermissionPanel creates this child
    // itself; renaming it there means renaming it here and for the denied panel below.
    eng::Transform& askPanel = *ask.GetTransform().Find("Panel");
    // With 200 wide buttons centred at -120 and 120, the pair spans -220 to 220 and leaves a gap
    // of 40 in the 640 wide panel.
    ui::TextButton(askPanel, "Allow", {0.5f, 0}, {-120, 28}, kButtonSize, "Allow", look::kButton)
        .OnClick()
        .AddListener([checkHandle] {
            if (MyPermissionCheck* c = checkHandle.Get()) c->OnGrantButtonPress();
        });
    // One listener serves the Quit buttons of both panels.
    const auto quit = [gateHandle] {
        if (CheckIfPermissionsRequired* g = gateHandle.Get()) g->Quit();
    };
    ui::TextButton(askPanel, "Quit", {0.5f, 0}, {120, 28}, kButtonSize, "Quit", look::kQuitButton)
        .OnClick()
        .AddListener(quit);
    ui::TextButton(*denied.GetTransform().Find("Panel"), "Quit", {0.5f, 0}, {0, 28}, kButtonSize,
                   "Quit", look::kQuitButton)
        .OnClick()
        .AddListener(quit);
}

}  // namespace

void RegisterBootScene() {
    eng::SceneManager::Register(kBootSceneName, 0, [](eng::Scene&) { BuildBootScene(); });
}

}  // namespace content
