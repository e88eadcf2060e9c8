/*
 * Builds a working MenuManager out of entities made in code, so that menu tests need no scene
 * file. Build creates the manager on an inactive entity and fills its handles and lists, Wake
 * activates that entity, and the next frame runs its start; Start does the three in a row. A test
 * that must change something before the start calls Build, edits the returned menu, then calls
 * Wake and RunFrames. The reading helpers go through menu_, so they need a menu that has been
 * built and not yet destroyed.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/kit/menu_manager.h"
#include "game/shell/player_data.h"

namespace Vrek::testing {

using KitState = MenuManager::State;
using K = MenuManager;

// Pairs a pointer to a MenuManager member with the name given to its entity. Build writes through
// the pointer and ShownPanels reads through it, so both work from one table.
struct KitPanel {
    eng::Handle<eng::Entity> MenuManager::*field;
    const char* name;
};
// ShownPanels reports in the order of this table and tests compare whole vectors, so moving a row
// can break them: the won car must read mainPanel, then vehicleWinPanel. Panels that Build creates
// outside the table, such as vehicleSetupPanel and promptPanel, do not turn up in that report.
inline constexpr std::array kKitPanels = {
    KitPanel{&K::mainPanel, "mainPanel"},
    KitPanel{&K::vehicleSelectPanel, "vehicleSelectPanel"},
    KitPanel{&K::trackSelectPanel, "trackSelectPanel"},
    KitPanel{&K::customizePanel, "customizePanel"},
    KitPanel{&K::settingsPanel, "settingsPanel"},
    KitPanel{&K::loadingPanel, "loadingPanel"},
    KitPanel{&K::championshipSelectPanel, "championshipSelectPanel"},
    KitPanel{&K::specialEventSelectPanel, "specialEventSelectPanel"},
    KitPanel{&K::saveGameLoadingPanel, "saveGameLoadingPanel"},
    KitPanel{&K::trophyRoomPanel, "trophyRoomPanel"},
    KitPanel{&K::infoPanel, "infoPanel"},
    KitPanel{&K::vehicleWinPanel, "vehicleWinPanel"},
};

// A kit menu laid out in code: every panel and widget the screens use, three cars (the first
// owned) in their own materials, two tracks and two events with their scenes, two paints and two
// rims with a texture for each car. The menu wakes when the test calls Wake, after it has changed
// what it wants to.
class KitMenuTest : public eng::testing::EngineTest {
public:
    // MakeCar multiplies this by the car's index, so the second car costs 40000 and the third
    // 80000, while the first costs 0.
    static constexpr int kCarPrice = 40000;
    // MakeEvent uses this as the price of the special events too.
    static constexpr int kTrackPrice = 30000;
    static constexpr int kPaintPrice = 2500;
    static constexpr int kRimPrice = 1500;

protected:
    void SetUp() override {
        EngineTest::SetUp();
        // PlayerData keeps its state in statics, which would otherwise carry a balance or winnings
        // from one test into the next.
        PlayerData::ResetState();
    }

    // The menu's entity is inactive until Wake; its start runs at the first frame after.
    MenuManager& Build(int cars = 3) {
        eng::Entity& entity = eng::Entity::Create("KitMenu");
        // The entity must be inactive before the component is added. Otherwise the menu could wake
        // while its panels, widgets and lists are still unset.
        entity.SetActive(false);
        MenuManager& menu = entity.AddComponent<MenuManager>();
        // A plain pointer that owns nothing. Building a second menu repoints it, and from then on
        // the helpers read the newer one.
        menu_ = &menu;
        for (const KitPanel& panel : kKitPanels)
            menu.*panel.field = &eng::Entity::Create(panel.name);
        // The main screen leaves this panel as it finds it, so left active it would appear in
        // ShownPanels beside mainPanel.
        menu.saveGameLoadingPanel->SetActive(false);
        menu.vehicleSetupPanel = &eng::Entity::Create("vehicleSetupPanel");
        menu.promptPanel = &eng::Entity::Create("promptPanel");
        menu.colorsPanel = &eng::Entity::Create("colorsPanel");
        menu.vehicleStats = &eng::Entity::Create("vehicleStats");
        BuildWidgets(menu);
        for (int i = 0; i < cars; ++i)
            menu.menuVehicles.push_back(MakeCar(i));
        menu.menuTracks.push_back(MakeTrack("Day Track", "TrackA", 0, true));
        menu.menuTracks.push_back(MakeTrack("Night Track", "TrackB", 1, false));
        // MakeEvent registers no scene. These two names can be loaded because MakeTrack registers
        // a Sunset variant for each of its tracks.
        menu.menuSpecialEvents.push_back(MakeEvent("First Event", "TrackASunset", true));
        menu.menuSpecialEvents.push_back(MakeEvent("Second Event", "TrackBSunset", false));
        // The looks come after the cars because each one needs a texture per car, counted from
        // menuVehicles. With three cars every paint and rim gets three entries, and entry i
        // belongs to car i.
        menu.bodyColors =
            MakeLooks("Paint", kPaintPrice, static_cast<int>(menu.menuVehicles.size()));
        menu.rims = MakeLooks("Rim", kRimPrice, static_cast<int>(menu.menuVehicles.size()));
        return menu;
    }

    // Needs an earlier Build, since it goes through menu_. The start has not run when this
    // returns, so a test must run a frame before it checks what the start does.
    MenuManager& Wake() {
        menu_->GetEntity().SetActive(true);
        return *menu_;
    }

    // Built, woken and started.
    MenuManager& Start(int cars = 3) {
        Build(cars);
        Wake();
        RunFrames(1);
        return *menu_;
    }

    // Looks at each panel's own active flag, not at its parents. Nothing active gives an empty
    // vector.
    std::vector<std::string> ShownPanels() const {
        std::vector<std::string> shown;
        for (const KitPanel& panel : kKitPanels) {
            if ((menu_->*panel.field)->ActiveSelf()) shown.emplace_back(panel.name);
        }
        return shown;
    }

    static bool Shown(const eng::Handle<eng::Entity>& object) { return object->ActiveSelf(); }
    static std::string TextOf(const eng::Handle<eng::Text>& text) { return text->GetText(); }

    static eng::Handle<eng::Texture> Texture(const std::string& name) {
        return eng::Texture::Named(name);
    }

    // What car `i`'s body shows.
    eng::Texture* BodyTexture(int i) const {
        // The texture is read from the car's material, so this reflects what was really applied
        // and not which paint is selected. The index is not checked and must be below the number
        // of cars built.
        return menu_->menuVehicles[i].vehicleBody->MainTexture().Get();
    }
    eng::Texture* RimTexture(int i) const {
        return menu_->menuVehicles[i].VehicleRims->MainTexture().Get();
    }

    MenuManager* menu_ = nullptr;

private:
    // Everything follows from the index. Car 0 is number "10", "Car A", resource "KitCar0", price
    // 0 and unlocked; car 2 is "12", "Car C", "KitCar2", price 80000 and locked. The display name
    // and the resource name differ on purpose of the keys: tests look up preferences under both.
    static MenuManager::MenuVehicle MakeCar(int i) {
        const std::string name = "Car " + std::string(1, static_cast<char>('A' + i));
        MenuManager::MenuVehicle car;
        car.number = std::to_string(10 + i);
        car.name = name;
        car.resourceName = "KitCar" + std::to_string(i);
        car.vehicle = &eng::Entity::Create(name + " model");
        car.price = i == 0 ? 0 : kCarPrice * i;
        car.unlocked = i == 0;
        // The first entry spells out std::pair to fix the list's element type, and the bare braces
        // after it convert to that type. Each entry must therefore point to a member of the same
        // type.
        for (auto [field, part] : {std::pair{&MenuManager::MenuVehicle::vehicleBody, "Body"},
                                   {&MenuManager::MenuVehicle::VehicleRims, "Rims"}}) {
            // A menu built again in the same run (as after a restart) finds the run's material.
            const std::string path = "Materials/Test/" + car.resourceName + part;
            eng::Material& material =
                eng::Assets::HasData(path)
                    ? *eng::Assets::Load<eng::Material>(path)
                    : eng::Assets::CreateData<eng::Material>(path, car.resourceName + part);
            // Set on every build, also for a material that was found, so a menu built later in the
            // run starts from the stock look and not from a paint applied before.
            material.SetMainTexture(Texture(car.resourceName + part + "Stock"));
            car.*field = &material;
        }
        car.renderImage = Texture(name + " picture");
        car.smallVehicleImage = car.renderImage;
        // Speed is the one rating that varies by car: 0.2, 0.4 and 0.6 for the first three. The
        // other ratings are equal for every car.
        car.speed = 0.2f * static_cast<float>(i + 1);
        car.acceleration = 0.5f;
        car.handling = 0.9f;
        car.braking = 0.1f;
        return car;
    }

    static MenuManager::MenuTrack MakeTrack(const std::string& name, const std::string& scene,
                                            int place, bool unlocked) {
        // The menu picks a scene by adding a suffix to the track's name, so the variants must be
        // registered before a launch can find them. Their set-up function does nothing, which
        // makes the loaded scenes empty.
        for (const char* suffix : {"", "Sunset", "Night"})
            eng::SceneManager::Register(scene + suffix, -1, [](eng::Scene&) {});
        MenuManager::MenuTrack track;
        track.name = name;
        track.sceneName = scene;
        track.trackLength = "1 km";
        track.placeInMenu = place;
        track.unlocked = unlocked;
        track.price = kTrackPrice;
        return track;
    }

    // The race type, opponents and laps are fixed here. The launch test gives its track 3
    // opponents and 7 laps, so the 2 and 6 from here show which source the menu used.
    static MenuManager::MenuSpecialEvents MakeEvent(const std::string& name,
                                                    const std::string& scene, bool unlocked) {
        MenuManager::MenuSpecialEvents event;
        event.name = name;
        event.sceneName = scene;
        event.unlocked = unlocked;
        event.price = kTrackPrice;
        event.raceType = RaceType::Elimination;
        event.aiCount = 2;
        event.laps = 6;
        return event;
    }

    // Makes two looks of one kind: the first is free, the second costs the given price. Textures
    // are named by look and car, so paint 1 on car 2 is "Paint1On2".
    static std::vector<MenuManager::VisualUpgrade> MakeLooks(const std::string& kind, int price,
                                                             int cars) {
        std::vector<MenuManager::VisualUpgrade> looks;
        for (int id = 0; id < 2; ++id) {
            MenuManager::VisualUpgrade look;
            look.name = kind + std::to_string(id);
            // The IDs are 10 and 11 at positions 0 and 1, so an ID can never pass for an index.
            // Paints and rims share the same two IDs.
            look.ID = 10 + id;
            look.price = id == 0 ? 0 : price;
            look.priceText = &eng::Entity::Create(look.name + " price").AddComponent<eng::Text>();
            for (int c = 0; c < cars; ++c) {
                look.visualUpgrade.push_back(
                    {"Car", Texture(kind + std::to_string(id) + "On" + std::to_string(c))});
            }
            looks.push_back(std::move(look));
        }
        return looks;
    }

    // Gives each widget handle an entity of its own, named after the field. The loops are split by
    // member type, text, image and plain entity, because one braced list can hold just one pointer
    // type. A new widget goes into the loop of its type.
    static void BuildWidgets(MenuManager& menu) {
        const auto text = [](const char* name) {
            return eng::Handle<eng::Text>(&eng::Entity::Create(name).AddComponent<eng::Text>());
        };
        const auto image = [](const char* name) {
            return eng::Handle<eng::Image>(&eng::Entity::Create(name).AddComponent<eng::Image>());
        };
        const auto object = [](const char* name) {
            return eng::Handle<eng::Entity>(&eng::Entity::Create(name));
        };
        for (auto [field, name] : {std::pair{&K::playerCurrency, "playerCurrency"},
                                   {&K::menuState, "menuState"},
                                   {&K::itemPrice, "itemPrice"},
                                   {&K::vehicleName, "vehicleName"},
                                   {&K::vehicleNumber, "vehicleNumber"},
                                   {&K::trackName, "trackName"},
                                   {&K::trackLength, "trackLength"},
                                   {&K::raceType, "raceType"},
                                   {&K::lapCount, "lapCount"},
                                   {&K::aiCount, "aiCount"},
                                   {&K::aiDifficulty, "aiDifficulty"},
                                   {&K::bestTime, "bestTime"},
                                   {&K::dayornighttext, "dayornighttext"},
                                   {&K::specialEventName, "specialEventName"},
                                   {&K::specialEventBestTime, "specialEventBestTime"},
                                   {&K::specialEventRaceType, "specialEventRaceType"},
                                   {&K::promptTitle, "promptTitle"},
                                   {&K::promptText, "promptText"}})
            menu.*field = text(name);
        for (auto [field, name] : {std::pair{&K::loadingBar, "loadingBar"},
                                   {&K::smallVehicle, "smallVehicle"},
                                   {&K::smallVehicleTrackUI, "smallVehicleTrackUI"},
                                   {&K::smallVehicleSpecialEventUI, "smallVehicleSpecialEventUI"},
                                   {&K::smallVehicleTrophyRoomUI, "smallVehicleTrophyRoomUI"},
                                   {&K::renderImage, "renderImage"},
                                   {&K::speed, "speed"},
                                   {&K::accel, "accel"},
                                   {&K::handling, "handling"},
                                   {&K::braking, "braking"}})
            menu.*field = image(name);
        for (auto [field, name] : {std::pair{&K::cart, "cart"},
                                   {&K::locked, "locked"},
                                   {&K::nextArrow, "nextArrow"},
                                   {&K::prevArrow, "prevArrow"},
                                   {&K::selectVehicleButton, "selectVehicleButton"},
                                   {&K::buyVehicleButton, "buyVehicleButton"},
                                   {&K::customizeButton, "customizeButton"},
                                   {&K::raceButton, "raceButton"},
                                   {&K::buyTrackButton, "buyTrackButton"},
                                   {&K::apply, "apply"},
                                   {&K::buy, "buy"}})
            menu.*field = object(name);
        menu.accept = &eng::Entity::Create("accept").AddComponent<eng::Button>();
        menu.cancel = &eng::Entity::Create("cancel").AddComponent<eng::Button>();
    }
};

}  // namespace Vrek::testing
