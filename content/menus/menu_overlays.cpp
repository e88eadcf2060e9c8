/*
 * Builds the purchase prompt and the championship winnings on one canvas and stores their changing
 * parts in the MainMenu. Each panel is a hidden full-screen veil with a card on it. The menu shows
 * a panel through the stored entity and fills in its texts, so BuildMenuOverlays has to run before
 * either is opened.
 */
#include "content/menus/menu_overlays.h"

#include "content/menus/menu_canvas_parts.h"
#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu.h"

namespace content {

namespace {

using eng::Vec2;
using Vrek::MainMenu;
using namespace menu;

// Above the menu's screens, below the platform's dialogs.
constexpr int kOverlaySortOrder = 5;

// A dark veil over the whole screen that takes every click meant for what is under it.
eng::Transform& Overlay(eng::Transform& canvas, const char* name) {
    // The image spans the whole canvas and stays a raycast target, which is what stops the clicks.
    // Callers add the card to the returned transform while the overlay is already inactive.
    eng::Entity& overlay = ui::Fill(canvas, name);
    overlay.AddComponent<eng::Image>().SetColor(look::kBackdrop);
    overlay.SetActive(false);
    return overlay.GetTransform();
}

void BuildPrompt(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& overlay = Overlay(canvas, "PromptPanel");
    menu.promptPanel = &overlay.GetEntity();
    eng::Transform& card =
        ui::Panel(overlay, "Card", kCentre, {0, 0}, {640, 300}, look::kPanel).GetTransform();
    // Title and text start empty; the menu keeps their addresses to write each prompt's wording.
    menu.promptTitle = &ui::Label(card, "Title", kTop, {0, -24}, {600, 50}, "", 34, look::kAccent);
    menu.promptText = &ui::Label(card, "Text", kTop, {0, -84}, {580, 110}, "", 24, look::kText);
    menu.promptText->SetAlignment(eng::TextAnchor::UpperCenter);
    // The menu wires both buttons for each prompt it opens.
    menu.accept = &Button(
        card, "Accept", kBottom, {-130, 28}, {220, 60}, "OK", [] {}, true);
    // The two buttons sit 260 units apart and are 220 wide, which leaves a gap of 40. Their
    // actions do nothing until replaced.
    menu.cancel = &Button(card, "Cancel", kBottom, {130, 28}, {220, 60}, "CANCEL", [] {});
}

void BuildWinnings(MainMenu& menu, eng::Transform& canvas) {
    eng::Transform& overlay = Overlay(canvas, "WinningPanel");
    menu.winningPanel = &overlay.GetEntity();
    eng::Transform& card =
        ui::Panel(overlay, "Card", kCentre, {0, 0}, {720, 330}, look::kPanel).GetTransform();
    ui::Label(card, "Title", kTop, {0, -24}, {680, 54}, "CHAMPIONSHIP WINNINGS", 36, look::kAccent);
    menu.winningCredits =
        &ui::Label(card, "Credits", kTop, {0, -100}, {680, 50}, "", 32, look::kText);
    menu.winningChampionship =
        &ui::Label(card, "Championship", kTop, {0, -156}, {680, 44}, "", 26, look::kText);
    // Unlike the prompt's buttons, this one has a fixed action, so it is wired here and not stored
    // in the menu.
    Button(card, "Collect", kBottom, {0, 28}, {260, 62}, "COLLECT",
           Call(menu, &MainMenu::CloseWinningPanel), true);
}

}  // namespace

void BuildMenuOverlays(MainMenu& menu) {
    eng::Canvas& canvas = ui::MakeCanvas("MenuOverlays", kOverlaySortOrder);
    eng::Transform& root = canvas.GetTransform();
    BuildPrompt(menu, root);
    BuildWinnings(menu, root);
    // One navigator serves both panels, so cancelling on either goes through MainMenu::Back.
    AddNavigator(canvas, Call(menu, &MainMenu::Back));
}

}  // namespace content
