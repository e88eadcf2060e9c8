/*
 * Builds the kit garage's whole interface in code and hands the menu manager the parts it works
 * with. BuildKitCanvas makes one canvas and passes its root to a builder per screen; each builder
 * stores handles to its panels, texts and pictures in the manager's fields. Presses travel the
 * other way: buttons hold actions made by Call and CallWith, which run a manager method through a
 * handle. The order of the builders matters, because later parts cover earlier ones and the
 * championship browser borrows the prompt's handles.
 */
#include "content/menus/kit/kit_canvas.h"

#include <fmt/core.h>

#include "content/menus/kit/kit_canvas_parts.h"
#include "content/menus/kit/kit_pictures.h"
#include "content/menus/kit/kit_setup_panel.h"
#include "content/menus/menu_sprites.h"
#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/kit/qel_menu_championship_panel.h"
#include "game/menus/menu_navigator.h"
#include "game/menus/widgets/hide_with_inactivity.h"
#include "game/menus/widgets/text_alpha.h"
#include "game/menus/widgets/ui_text_colour_change.h"
#include "game/shell/qel_scene_controller.h"
#include "game/vehicles/physics/qel_car_custom_setup_menu.h"

namespace content {

namespace kit_menu {

using Vrek::MenuManager;

namespace {

// Alpha is 1 because a translucent band would let the shared title show through beneath a page's
// heading.
constexpr eng::Color kBand{0.07f, 0.09f, 0.14f, 1};

}  // namespace

// Binds a method of the menu to a button. The action keeps a handle rather than a reference and
// resolves it at each press, so a press after the menu is gone does nothing.
Action Call(MenuManager& menu, void (MenuManager::*operation)()) {
    return [target = eng::Handle<MenuManager>(&menu), operation] {
        if (MenuManager* m = target.Get()) (m->*operation)();
    };
}

// Like Call, with an argument fixed when the button is built. A later change of the caller's
// variable does not reach the action.
Action CallWith(MenuManager& menu, void (MenuManager::*operation)(int), int value) {
    return [target = eng::Handle<MenuManager>(&menu), operation, value] {
        if (MenuManager* m = target.Get()) (m->*operation)(value);
    };
}

// A caption, two arrows and a value between them. The arrows pass -1 and 1 to `adjust`; the
// returned value text starts empty, and whoever keeps it must write the result of a step into it.
eng::Text& Adjuster(MenuManager& menu, eng::Transform& parent, std::string name, float y,
                    std::string_view caption, void (MenuManager::*adjust)(int)) {
    eng::Transform& row =
        ui::Place(parent, std::move(name), menu::kTopLeft, {20, y}, {430, 52}).GetTransform();
    menu::Caption(row, "Caption", {0, 0.5f}, {0, 0}, {170, 40}, caption, 18)
        .SetAlignment(eng::TextAnchor::MiddleLeft);
    for (const bool more : {false, true}) {
        eng::Button& arrow =
            menu::Arrow(row, more ? "More" : "Less", {0, 0.5f}, {more ? 372.0f : 180.0f, 0}, more,
                        CallWith(menu, adjust, more ? 1 : -1));
        // The row's offsets count on this width: 180 + 52 = 232 leaves 8 before the value at 240,
        // and 240 + 124 = 364 leaves 8 before the other arrow at 372.
        arrow.GetEntity().GetComponent<eng::RectTransform>()->SetSizeDelta({52, 44});
    }
    return ui::Label(row, "Value", {0, 0.5f}, {240, 0}, {124, 44}, "", 22, look::kText);
}

// A small caption above a value, and the value text is what comes back. The caption's 20 and the
// value's 30 fill the box height of 50, so a larger value font needs a taller box.
eng::Text& Readout(eng::Transform& parent, std::string name, eng::Vec2 position,
                   std::string_view caption, float width) {
    eng::Transform& box =
        ui::Place(parent, std::move(name), menu::kTopLeft, position, {width, 50}).GetTransform();
    menu::Caption(box, "Caption", menu::kTopLeft, {0, 0}, {width, 20}, caption, 15)
        .SetAlignment(eng::TextAnchor::MiddleLeft);
    return ui::Label(box, "Value", {0, 0}, {0, 0}, {width, 30}, "", 21, look::kText,
                     eng::TextAnchor::MiddleLeft);
}

eng::Dropdown& Choices(eng::Transform& parent, std::string name, eng::Vec2 anchor,
                       eng::Vec2 position, eng::Vec2 size, std::vector<std::string> options) {
    eng::Entity& e = ui::Place(parent, std::move(name), anchor, position, size);
    e.AddComponent<eng::Image>().SetColor({0.16f, 0.19f, 0.27f, 1});
    // The width is 28 less than the box, which leaves 14 free on both sides.
    eng::Text& caption =
        ui::Label(e.GetTransform(), "Caption", {0, 0.5f}, {14, 0}, {size.x - 28, size.y}, "", 22,
                  look::kText, eng::TextAnchor::MiddleLeft);
    auto& dropdown = e.AddComponent<eng::Dropdown>();
    dropdown.SetOptions(std::move(options));
    dropdown.SetCaptionText(&caption);
    // The caption was made empty, so this comes last, once the options and the text to write into
    // are both set.
    dropdown.RefreshShownValue();
    return dropdown;
}

// A typing box: the background image, the text that shows the entry, and the field that joins
// them. The new field is returned, so the caller can go on setting it up.
eng::InputField& TextEntry(eng::Transform& parent, std::string name, eng::Vec2 anchor,
                           eng::Vec2 position, eng::Vec2 size, int characterLimit) {
    eng::Entity& e = ui::Place(parent, std::move(name), anchor, position, size);
    e.AddComponent<eng::Image>().SetColor({0.16f, 0.19f, 0.27f, 1});
    eng::Text& text = ui::Label(e.GetTransform(), "Text", {0, 0.5f}, {14, 0}, {size.x - 28, size.y},
                                "", 22, look::kText, eng::TextAnchor::MiddleLeft);
    // Shown as typed: a name with a tag in it is not drawn as one.
    text.SetRichText(false);
    auto& field = e.AddComponent<eng::InputField>();
    field.SetTextComponent(&text);
    field.SetCharacterLimit(characterLimit);
    return field;
}

// The band covers the shared title where a page carries its own heading.
eng::Transform& Page(eng::Transform& canvas, const char* name, const char* heading,
                     eng::Handle<eng::Entity>& panel) {
    eng::Transform& screen = menu::Screen(canvas, name);
    // Gives the caller's handle the screen's entity, so the whole page can be switched on or off
    // through it.
    panel = &screen.GetEntity();
    eng::Transform& band =
        ui::Panel(screen, "Band", menu::kTopLeft, {24, -16}, {500, 84}, kBand).GetTransform();
    ui::Label(band, "Heading", {0, 0.5f}, {20, 0}, {470, 60}, heading, 38, look::kText,
              eng::TextAnchor::MiddleLeft);
    return screen;
}

}  // namespace kit_menu

namespace {

using eng::Vec2;
using Vrek::MenuManager;
using namespace kit_menu;
using menu::kBottom;
using menu::kCentre;
using menu::kTop;
using menu::kTopLeft;

constexpr Vec2 kAction{220, 60};
constexpr eng::Color kLockTint{0.96f, 0.70f, 0.16f, 1};
constexpr eng::Color kBanner{0.93f, 0.55f, 0.10f, 1};
constexpr float kHideHintsAfter = 6;  // seconds without a touch

// The menu keeps such buttons as entities, which lets it show or hide the whole button with its
// label and picture.
eng::Handle<eng::Entity> EntityOf(const eng::Button& button) {
    return &button.GetEntity();
}

// The title, the credits, the settings button, the arrows, the price tag with its lock and the
// cart, shared by the screens that show them.
void BuildShared(MenuManager& menu, eng::Transform& canvas) {
    // The screens with a title write it here; what it is built with is cleared before it shows.
    menu.menuState = &ui::Label(canvas, "Title", kTopLeft, {44, -30}, {620, 60}, "KIT GARAGE", 38,
                                look::kText, eng::TextAnchor::MiddleLeft);
    menu.menuState->GetEntity().AddComponent<Vrek::TextAlpha>();
    eng::Transform& credits = menu::Card(canvas, "Credits", {1, 1}, {-24, -20}, {250, 70});
    menu::Caption(credits, "Caption", {0, 1}, {14, -4}, {220, 24}, "CREDITS", 16)
        .SetAlignment(eng::TextAnchor::MiddleLeft);
    menu.playerCurrency = &ui::Label(credits, "Amount", {0, 0}, {14, 4}, {222, 40}, "", 30,
                                     look::kAccent, eng::TextAnchor::MiddleLeft);
    menu::Button(canvas, "Settings", {1, 1}, {-290, -28}, {170, 54}, "SETTINGS",
                 Call(menu, &MenuManager::Settings));

    // One pair of arrows serves the screens that step through something. They call the same two
    // menu methods wherever they are pressed, so which list moves is decided in the menu, not
    // here.
    menu.prevArrow = EntityOf(menu::Arrow(canvas, "Previous", {0.5f, 0}, {-420, 36}, false,
                                          Call(menu, &MenuManager::PreviousArrow)));
    menu.nextArrow = EntityOf(menu::Arrow(canvas, "Next", {0.5f, 0}, {420, 36}, true,
                                          Call(menu, &MenuManager::NextArrow)));

    // The tag itself is not handed to the menu; its lock and its price are, one by one, so either
    // can change without the other. The price begins at 56, past the lock's 44, and stays in place
    // when the lock is hidden.
    eng::Entity& tag = ui::Place(canvas, "PriceTag", kBottom, {60, 124}, {340, 48});
    eng::Image& lock = menu::Picture(tag.GetTransform(), "Lock", {0, 0.5f}, {0, 0}, {44, 44});
    lock.SetTexture(MenuSprite(kLockSprite));
    lock.SetColor(kLockTint);
    menu.locked = &lock.GetEntity();
    menu.itemPrice = &ui::Label(tag.GetTransform(), "Price", {0, 0.5f}, {56, 0}, {284, 48}, "", 30,
                                look::kAccent, eng::TextAnchor::MiddleLeft);
    eng::Transform& cart = menu::Card(canvas, "Cart", kBottom, {-160, 124}, {96, 48});
    menu::Caption(cart, "Caption", kCentre, {0, 0}, {96, 48}, "CART", 18);
    // The menu gets the card's entity, so hiding the cart takes its caption along.
    menu.cart = &cart.GetEntity();
}

// Four bars of the current car, and a hint about the camera that goes after a while.
void BuildVehicleStats(MenuManager& menu, eng::Transform& canvas) {
    eng::Transform& card = menu::Card(canvas, "VehicleStats", {0, 0.5f}, {24, 40}, {330, 300});
    menu.vehicleStats = &card.GetEntity();
    menu::Caption(card, "Caption", kTop, {0, -10}, {300, 28}, "PERFORMANCE", 18);
    // Pairs a caption with the menu field that receives its bar, so a caption and its handle
    // cannot drift apart. The bars themselves are made in the loop below.
    const struct {
        const char* caption;
        eng::Handle<eng::Image> MenuManager::*bar;
    } kBars[] = {{"SPEED", &MenuManager::speed},
                 {"ACCELERATION", &MenuManager::accel},
                 {"HANDLING", &MenuManager::handling},
                 {"BRAKING", &MenuManager::braking}};
    float y = -48;
    for (const auto& entry : kBars) {
        menu::Caption(card, std::string(entry.caption) + "Caption", kTopLeft, {20, y}, {290, 22},
                      entry.caption, 16)
            .SetAlignment(eng::TextAnchor::MiddleLeft);
        eng::Entity& back = ui::Place(card, entry.caption, kTopLeft, {20, y - 26}, {290, 18});
        back.AddComponent<eng::Image>().SetColor({0.16f, 0.19f, 0.27f, 1});
        // The fill covers its dark backing fully, and the Filled type draws a share of it. Setting
        // the amount between 0 and 1 is enough to move the bar; its size stays the same.
        eng::Entity& fill = ui::Fill(back.GetTransform(), "Fill");
        auto& bar = fill.AddComponent<eng::Image>();
        bar.SetColor(look::kAccent);
        bar.SetType(eng::ImageType::Filled);
        bar.SetFillAmount(0);
        menu.*entry.bar = &bar;
        // The rows start at -48, -104, -160 and -216. The last bar ends at -216 - 26 - 18 = -260,
        // just above the hint, whose top is at -266 in the card of 300, so a fifth row needs a
        // taller card.
        y -= 56;
    }
    eng::Text& hint = menu::Caption(card, "Hint", kBottom, {0, 10}, {300, 24},
                                    "Drag to turn the camera, scroll to zoom", 15);
    // Sits on the canvas and not on the hint, so the component is not part of what it hides.
    auto& hide = canvas.GetEntity().AddComponent<HideWithInactivity>();
    hide.panelToHide = &hint.GetEntity();
    hide.timeUntilHidden = kHideHintsAfter;
}

void BuildMain(MenuManager& menu, eng::Transform& canvas) {
    eng::Transform& screen = menu::Screen(canvas, "MainPanel");
    menu.mainPanel = &screen.GetEntity();
    // Same place and size as the band that Page draws, so it covers the shared title in the same
    // way.
    eng::Transform& banner =
        ui::Panel(screen, "Banner", kTopLeft, {24, -16}, {500, 84}, kBanner).GetTransform();
    eng::Image& logo = menu::Picture(banner, "Logo", {0, 0.5f}, {16, 0}, {60, 60});
    logo.SetTexture(kit::FlagPicture("KitFlag"));
    eng::Text& title = ui::Label(banner, "Title", {0, 0.5f}, {92, 0}, {400, 64},
                                 "<b>KIT GARAGE</b>", 42, look::kText, eng::TextAnchor::MiddleLeft);
    // Works on both the title and the logo, so the two must exist before it is given them.
    auto& pulse = banner.GetEntity().AddComponent<UITextColourChange>();
    pulse.text = &title;
    pulse.logoImage = &logo;

    // The height fits seven buttons: the last starts at -22 - 6 * 68 = -430 and ends at -488,
    // within 500. One more entry needs a taller card or a smaller step.
    eng::Transform& column = menu::Card(screen, "Buttons", {0, 0.5f}, {36, -40}, {372, 500});
    struct Entry {
        const char* name;
        const char* caption;
        void (MenuManager::*operation)();
    };
    constexpr Entry kEntries[] = {
        {"Vehicles", "VEHICLES", &MenuManager::VehicleSelect},
        {"Tracks", "TRACKS", &MenuManager::TrackSelect},
        {"SpecialEvents", "SPECIAL EVENTS", &MenuManager::SpecialEventSelect},
        {"Championships", "CHAMPIONSHIPS", &MenuManager::ChampionshipSelect},
        {"TrophyRoom", "TROPHY ROOM", &MenuManager::TrophyRoomSelect},
        {"Info", "INFO", &MenuManager::InfoSelect},
    };
    float y = -22;
    for (const Entry& entry : kEntries) {
        // The last argument is true for the first entry alone, while y still has its starting
        // value. Whoever moves the start of the column must change the -22 in this comparison too.
        menu::Button(column, entry.name, kTop, {0, y}, {324, 58}, entry.caption,
                     Call(menu, entry.operation), y == -22);
        y -= 68;
    }
    // Back to the game's first menu, through the scene loader like every scene change.
    menu::Button(column, "MainMenu", kTop, {0, y}, {324, 58}, "MAIN MENU", [] {
        // Looked up at the press rather than when the menu is built, so the loader current at that
        // moment is used. Without one the press is logged and the player stays in the garage.
        Vrek::QelSceneController* loader = Vrek::QelSceneController::Current();
        if (loader == nullptr) {
            eng::Log::Error("Kit menu: there is no scene loader to go back to the main menu with");
            return;
        }
        loader->LoadScene(loader->menuScene);
    });

    eng::Transform& car = menu::Card(screen, "YourCar", {1, 0}, {-24, 24}, {300, 170});
    menu::Caption(car, "Caption", kTop, {0, -8}, {280, 28}, "YOUR CAR", 18);
    // Empty as built; the menu keeps the handle to put the car's picture in. The size is the same
    // 224 by 112 as on the vehicle screen's card.
    menu.smallVehicle = &menu::Picture(car, "Picture", kBottom, {0, 14}, {224, 112});
}

void BuildVehicleSelect(MenuManager& menu, eng::Transform& canvas) {
    eng::Transform& screen = menu::Screen(canvas, "VehicleSelectPanel");
    menu.vehicleSelectPanel = &screen.GetEntity();
    eng::Transform& card = menu::Card(screen, "Car", {1, 0.5f}, {-24, 40}, {300, 300});
    menu.vehicleNumber = &ui::Label(card, "Number", kTopLeft, {18, -12}, {110, 50}, "", 40,
                                    look::kAccent, eng::TextAnchor::MiddleLeft);
    menu.vehicleName = &ui::Label(card, "Name", kTopLeft, {18, -64}, {270, 44}, "", 28, look::kText,
                                  eng::TextAnchor::MiddleLeft);
    menu.renderImage = &menu::Picture(card, "Picture", kBottom, {0, 30}, {224, 112});

    eng::Transform& bar = menu::Card(screen, "Actions", kBottom, {0, 24}, {760, 88});
    // Shares its spot and size with the Buy button below, so just one of the two may be shown at a
    // time. The menu holds both entities to switch between them.
    menu.selectVehicleButton =
        EntityOf(menu::Button(bar, "Choose", {0, 0.5f}, {20, 0}, kAction, "DRIVE THIS CAR",
                              Call(menu, &MenuManager::ChooseVehicle), true));
    menu.buyVehicleButton = EntityOf(menu::Button(bar, "Buy", {0, 0.5f}, {20, 0}, kAction, "BUY",
                                                  Call(menu, &MenuManager::Buy), true));
    menu.customizeButton = EntityOf(menu::Button(bar, "Customize", kCentre, {0, 0}, kAction,
                                                 "CUSTOMIZE", Call(menu, &MenuManager::Customize)));
    // Not kept in the menu, unlike its neighbours, so it is shown whenever the screen is.
    menu::Button(bar, "Setup", {1, 0.5f}, {-20, 0}, kAction, "CAR SET-UP",
                 Call(menu, &MenuManager::StartVehicleSetup));
    menu::Button(screen, "Back", {0, 0}, {24, 24}, {160, 60}, "BACK",
                 Call(menu, &MenuManager::Back));
}

// One button per item with its name and, below it, its price or "Owned".
void LookButtons(MenuManager& menu, eng::Transform& parent, float top,
                 std::vector<MenuManager::VisualUpgrade>& items, void (MenuManager::*select)(int)) {
    constexpr int kPerRow = 3;
    for (size_t i = 0; i < items.size(); ++i) {
        // Fills rows of three from the left. Item 4 lands in column 1 of row 1, at x = 150 and y =
        // top - 78. The step of 130 is a button of 120 and a gap of 10; the 78 covers the button's
        // 48, the price's 24 and a gap of 6.
        const float x = 20 + 130 * static_cast<float>(i % kPerRow);
        const float y = top - 78 * static_cast<float>(i / kPerRow);
        // The action carries the item's ID, not its index in the list, so `select` must look the
        // item up by ID.
        eng::Button& button =
            menu::Button(parent, fmt::format("Item{}", i), kTopLeft, {x, y}, {120, 48},
                         items[i].name, CallWith(menu, select, items[i].ID));
        if (auto* label = button.GetEntity().GetTransform().Find("Text"))
            label->GetEntity().GetComponent<eng::Text>()->SetFontSize(17);
        // Writes into the menu's own item, since the list is passed by reference. The price text
        // starts empty, and through this handle the menu can later change it without rebuilding
        // the button.
        items[i].priceText = &menu::Caption(parent, fmt::format("Price{}", i), kTopLeft,
                                            {x, y - 48}, {120, 24}, "", 15);
    }
}

// Needs bodyColors and rims to be filled before the canvas is built: the buttons are made here
// once, and an item added later would get none.
void BuildCustomize(MenuManager& menu, eng::Transform& canvas) {
    eng::Transform& screen = menu::Screen(canvas, "CustomizePanel");
    menu.customizePanel = &screen.GetEntity();
    eng::Transform& colors = menu::Card(screen, "Colors", {1, 0.5f}, {-24, 40}, {430, 430});
    // Despite the handle's name, this card holds the rims as well, so hiding it hides both
    // choices.
    menu.colorsPanel = &colors.GetEntity();
    menu::Caption(colors, "PaintCaption", kTopLeft, {20, -10}, {390, 28}, "PAINT", 20)
        .SetAlignment(eng::TextAnchor::MiddleLeft);
    LookButtons(menu, colors, -42, menu.bodyColors, &MenuManager::SelectColor);
    // Adding 2 before the division rounds the number of paint rows up. Seven colours take (7 + 2)
    // / 3 = 3 rows, so the rims start at -42 - 234 - 10 = -286; with no colours they start at -52.
    const float rimsTop = -42 - 78 * static_cast<float>((menu.bodyColors.size() + 2) / 3) - 10;
    menu::Caption(colors, "RimsCaption", kTopLeft, {20, rimsTop}, {390, 28}, "RIMS", 20)
        .SetAlignment(eng::TextAnchor::MiddleLeft);
    LookButtons(menu, colors, rimsTop - 32, menu.rims, &MenuManager::SelectRim);

    eng::Transform& bar = menu::Card(screen, "Actions", kBottom, {0, 24}, {760, 88});
    // Apply and Buy have places of their own here, unlike the pair on the vehicle screen, so both
    // can be shown together.
    menu.apply = EntityOf(menu::Button(bar, "Apply", kCentre, {-130, 0}, kAction, "APPLY",
                                       Call(menu, &MenuManager::ApplyCustomizationChanges), true));
    menu.buy = EntityOf(menu::Button(bar, "Buy", kCentre, {130, 0}, kAction, "BUY",
                                     Call(menu, &MenuManager::Buy), true));
    menu::Button(screen, "Back", {0, 0}, {24, 24}, {160, 60}, "BACK",
                 Call(menu, &MenuManager::Back));
}

// Over everything, so nothing behind it takes a press until it is answered.
void BuildPrompt(MenuManager& menu, eng::Transform& canvas) {
    eng::Entity& shade = ui::Fill(canvas, "PromptPanel");
    shade.AddComponent<eng::Image>().SetColor(look::kBackdrop);
    menu.promptPanel = &shade;
    eng::Transform& card = menu::Card(shade.GetTransform(), "Card", kCentre, {0, 0}, {620, 280});
    menu.promptTitle = &ui::Label(card, "Title", kTop, {0, -20}, {580, 50}, "", 32, look::kAccent);
    menu.promptText = &ui::Label(card, "Text", kTop, {0, -80}, {580, 90}, "", 24, look::kText);
    // Both buttons are built with empty actions and do nothing until they are given real ones. The
    // menu keeps the buttons themselves, not their entities, because their actions have to be
    // replaced.
    menu.accept = &menu::Button(
        card, "Accept", kBottom, {-120, 24}, {200, 60}, "OK", [] {}, true);
    menu.cancel = &menu::Button(card, "Cancel", kBottom, {120, 24}, {200, 60}, "CANCEL", [] {});
    // The shade covers the whole canvas, so left active it would block the garage from the start.
    shade.SetActive(false);
}

void BuildSetupPanel(MenuManager& menu, eng::Transform& canvas) {
    eng::Entity& shade = ui::Fill(canvas, "VehicleSetupPanel");
    shade.AddComponent<eng::Image>().SetColor(look::kBackdrop);
    menu.vehicleSetupPanel = &shade;
    eng::Transform& card = menu::Card(shade.GetTransform(), "Card", kCentre, {0, 0}, {720, 560});
    ui::Label(card, "Heading", kTop, {0, -16}, {680, 50}, "CAR SET-UP", 32, look::kText);
    // Both components live on the shade: one holds the set-up and its presets, the other is given
    // the sliders and a handle to the first.
    auto& setup = shade.AddComponent<Dravo::QelCarCustomSetupMenu>();
    auto& panel = shade.AddComponent<KitSetupPanel>();
    panel.setup = &setup;
    // The order is part of the contract: row i becomes panel.sliders[i], so a row moved here must
    // move in KitSetupPanel too. The numbers are the slider's ends, and the steering angle is the
    // one row that does not run from 0 to 1.
    const struct {
        const char* caption;
        float low;
        float high;
    } kRows[] = {{"BRAKE BIAS", 0, 1},
                 {"SPRING STIFFNESS", 0, 1},
                 {"HANDLING BIAS", 0, 1},
                 {"STEERING ANGLE", 10, 40},
                 {"ENGINE", 0, 1}};
    float y = -84;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        menu::Caption(card, fmt::format("Caption{}", i), kTopLeft, {30, y}, {240, 36},
                      kRows[i].caption, 18)
            .SetAlignment(eng::TextAnchor::MiddleLeft);
        eng::Slider& slider = menu::Bar(card, kRows[i].caption, kTopLeft, {280, y - 4}, {400, 30});
        slider.SetRange(kRows[i].low, kRows[i].high);
        panel.sliders[i] = &slider;
        // The rows start at -84 and the fifth at -308, ending at -344. The presets reach up to 154
        // from the bottom of the 560 card, which is -406, so there is room for one more row.
        y -= 56;
    }
    const struct {
        const char* caption;
        void (Dravo::QelCarCustomSetupMenu::*preset)();
    } kPresets[] = {{"CASUAL", &Dravo::QelCarCustomSetupMenu::LoadCasualSetup},
                    {"NORMAL", &Dravo::QelCarCustomSetupMenu::LoadNormalSetup},
                    {"PRO", &Dravo::QelCarCustomSetupMenu::LoadProSetup},
                    {"DEFAULT", &Dravo::QelCarCustomSetupMenu::LoadDefaultSetup}};
    // The actions below copy this handle, so they stay valid after this function returns and can
    // tell at the press whether the set-up is still there.
    const eng::Handle<Dravo::QelCarCustomSetupMenu> target(&setup);
    // Four buttons of 160 at steps of 170 stand at -255, -85, 85 and 255, evenly about the middle.
    // A fifth preset needs a new start as well as an entry.
    float x = -255;
    for (const auto& preset : kPresets) {
        menu::Button(card, preset.caption, kBottom, {x, 100}, {160, 54}, preset.caption,
                     [target, operation = preset.preset] {
                         if (target) (target.Get()->*operation)();
                     });
        x += 170;
    }
    // Save goes to the set-up component while Close goes to the menu, so they are two separate
    // steps for the player.
    menu::Button(
        card, "Save", kBottom, {-120, 24}, {200, 60}, "SAVE",
        [target] {
            if (target) target->SaveSetup();
        },
        true);
    menu::Button(card, "Close", kBottom, {120, 24}, {200, 60}, "CLOSE",
                 Call(menu, &MenuManager::ExitVehicleSetup));
}

}  // namespace

// Call this once the menu's own lists are filled, as the customize screen makes its buttons from
// them. The championships are passed on to the pages.
void BuildKitCanvas(MenuManager& menu,
                    const std::vector<eng::Handle<Vrek::QelChampionshipData>>& championships) {
    eng::Canvas& canvas = ui::MakeCanvas("KitCanvas", 0);
    eng::Transform& root = canvas.GetTransform();
    // Comes first so that the banner and bands of the screens built after it lie over the shared
    // title.
    BuildShared(menu, root);
    BuildVehicleStats(menu, root);
    BuildMain(menu, root);
    BuildVehicleSelect(menu, root);
    BuildCustomize(menu, root);
    BuildTrackScreen(menu, root);
    BuildSpecialEventScreen(menu, root);
    BuildSettingsScreen(menu, root);
    Vrek::QelMenuChampionshipPanel& browser = BuildPages(menu, root, championships);
    BuildSetupPanel(menu, root);
    BuildPrompt(menu, root);
    // The browser asks its purchases with the menu's prompt.
    browser.promptPanel = menu.promptPanel;
    // These copies have to follow BuildPrompt, which sets the menu's handles; made earlier, they
    // would give the browser empty ones. Menu and browser then share one prompt, so they cannot
    // each have a question open.
    browser.promptTitle = menu.promptTitle;
    browser.promptText = menu.promptText;
    browser.accept = menu.accept;
    browser.cancel = menu.cancel;
    // Built after the prompt, so that the loading panel covers it as well as the screens.
    BuildLoadingPanel(menu, root);

    // Added when the screens are in place. Its highlight is the last child made on the root, so it
    // is drawn over the buttons it marks.
    auto& navigator = canvas.GetEntity().AddComponent<Vrek::MenuNavigator>();
    navigator.canvas = &canvas;
    navigator.highlight = &ui::FocusHighlight(root, look::kAccent);
    // Escape is the menu's own; the pad's B goes back the same way.
    navigator.escapeCancels = false;
    // The same call as the Back buttons on the screens, so the pad and the pointer leave a screen
    // by one path.
    navigator.onCancel = Call(menu, &MenuManager::Back);
}

}  // namespace content
