/*
 * Makes everything the kit menu shows once, then builds the scene from it whenever the registered
 * callback runs. RegisterKitMenuScene reads the kit file, and MakeContent turns it into cars,
 * textures and championships; BuildKitMenu uses that content read-only to make the garage, the
 * trophy cabinet, the item lists and the screens. The picture lists run parallel to the data
 * lists, and the textures of a paint parallel to the garage's cars, so items and pictures are
 * matched by index alone.
 */
#include "content/menus/kit/kit_menu_scene.h"

#include <fmt/core.h>

#include <set>
#include <string>

#include "content/menus/kit/kit_canvas.h"
#include "content/menus/kit/kit_cars.h"
#include "content/menus/kit/kit_garage.h"
#include "content/menus/kit/kit_menu_data.h"
#include "content/menus/kit/kit_pictures.h"
#include "content/menus/kit/kit_trophies.h"
#include "content/race/championship_assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/menus/kit/kit_keys.h"
#include "game/menus/kit/menu_manager.h"

namespace content {

namespace {

using Vrek::MenuManager;

// The race seats at most four rivals round a driver of no team (the grid's sets of four).
constexpr int kMaxOpponents = 4;

constexpr eng::Color kDaySky{0.45f, 0.68f, 0.92f, 1};
constexpr eng::Color kNightSky{0.04f, 0.05f, 0.12f, 1};
constexpr eng::Color kSunsetSky{0.95f, 0.52f, 0.25f, 1};
constexpr eng::Color kGrass{0.22f, 0.52f, 0.24f, 1};
constexpr eng::Color kDarkGrass{0.08f, 0.22f, 0.10f, 1};

// What the scene is built from, made once per run.
struct KitContent {
    KitMenuData data;
    // May be shorter than `data.cars` and in another order, as it is sorted by price and leaves
    // out cars without a sheet; per-car textures are indexed by this list.
    std::vector<KitCar> cars;
    std::vector<eng::Handle<eng::Texture>> trackPictures;
    std::vector<eng::Handle<eng::Texture>> eventPictures;
    // Per paint (rim), the texture it gives each car, in the garage's order of the cars.
    std::vector<std::vector<eng::Handle<eng::Texture>>> paintTextures;
    std::vector<eng::Handle<eng::Texture>> rimTextures;
    std::vector<eng::Handle<Vrek::QelChampionshipData>> championships;
};

// The fields a track and a special event share.
template <class Item>
Item MakeRaceItem(const KitRaceEntry& entry, eng::Handle<eng::Texture> image) {
    Item item;
    item.name = entry.name;
    item.trackLength = entry.length;
    item.sceneName = entry.scene;
    item.image = std::move(image);
    item.raceType = entry.raceType;
    item.aiDifficulty = entry.aiDifficulty;
    item.laps = entry.laps;
    item.aiCount = entry.aiCount;
    item.price = entry.price;
    item.unlocked = entry.unlocked;
    item.dontUseRedLights = entry.dontUseRedLights;
    item.dontGetAgro = entry.dontGetAgro;
    item.placeInMenu = entry.placeInMenu;
    return item;
}

MenuManager::MenuTrack MakeTrack(const KitRaceEntry& entry, eng::Handle<eng::Texture> image) {
    auto track = MakeRaceItem<MenuManager::MenuTrack>(entry, std::move(image));
    track.trackLocation = entry.location;
    track.trackSurface = entry.surface;
    track.dayornight = entry.dayornight;
    return track;
}

// `textures` holds one texture per car in the order of `cars`, and the shorter of the two lists
// ends the pairing. Each pair is keyed by the car's shown name, not by its sheet: the second car
// takes textures[1].
MenuManager::VisualUpgrade MakeUpgrade(const KitLookEntry& look, const std::vector<KitCar>& cars,
                                       const std::vector<eng::Handle<eng::Texture>>& textures) {
    MenuManager::VisualUpgrade item;
    item.name = look.name;
    item.ID = look.id;
    item.price = look.price;
    for (size_t i = 0; i < cars.size() && i < textures.size(); ++i)
        item.visualUpgrade.push_back({cars[i].entry.name, textures[i]});
    return item;
}

void FillItems(MenuManager& menu, const KitContent& kit) {
    for (size_t i = 0; i < kit.data.tracks.size(); ++i)
        menu.menuTracks.push_back(MakeTrack(kit.data.tracks[i], kit.trackPictures[i]));
    for (size_t i = 0; i < kit.data.events.size(); ++i)
        menu.menuSpecialEvents.push_back(
            MakeRaceItem<MenuManager::MenuSpecialEvents>(kit.data.events[i], kit.eventPictures[i]));
    for (size_t p = 0; p < kit.data.paints.size(); ++p)
        menu.bodyColors.push_back(MakeUpgrade(kit.data.paints[p], kit.cars, kit.paintTextures[p]));
    for (size_t r = 0; r < kit.data.rims.size(); ++r) {
        // Rims look the same on every car, so the one texture is repeated to the length
        // MakeUpgrade pairs up: with three cars, three handles to the same texture.
        const std::vector textures(kit.cars.size(), kit.rimTextures[r]);
        menu.rims.push_back(MakeUpgrade(kit.data.rims[r], kit.cars, textures));
    }
}

// Before a car is chosen the screens show the car the menu starts on: the first one owned.
void ShowFirstCar(MenuManager& menu) {
    // In an empty garage any index from 0 up meets the test below, so no element is read from the
    // empty list.
    const int first = menu.CheckedVehicleIndex(-1);
    if (first >= static_cast<int>(menu.menuVehicles.size())) return;
    const eng::Handle<eng::Texture>& picture = menu.menuVehicles[first].smallVehicleImage;
    for (const auto* image :
         {&menu.smallVehicle, &menu.smallVehicleTrackUI, &menu.smallVehicleSpecialEventUI,
          &menu.smallVehicleTrophyRoomUI, &menu.smallVehicleChampionshipUI}) {
        if (*image) (*image)->SetTexture(picture);
    }
}

void BuildKitMenu(const KitContent& kit) {
    auto& menu = eng::Entity::Create("KitMenu").AddComponent<MenuManager>();
    menu.maxOpponents = kMaxOpponents;
    // A drag orbits the camera; the car turns on its stand by itself.
    menu.rotateVehicleByDrag = false;
    // Has to come before ShowFirstCar, which picks from the vehicles added here, and before the
    // search for "Garage", the entity it creates. Under another name the scene would be built
    // without a trophy cabinet.
    BuildKitGarage(menu, kit.cars);
    if (eng::Entity* garage = eng::Entity::Find("Garage"))
        BuildTrophyCabinet(garage->GetTransform());
    FillItems(menu, kit);
    BuildKitCanvas(menu, kit.championships);
    ShowFirstCar(menu);
}

// The names the kit garage stores under: its own keys and its items' unlock flags.
std::set<std::string> StoredNames(const KitMenuData& data) {
    namespace keys = Vrek::KitKeys;
    // A set, so a car whose sheet and shown name are equal takes up one entry.
    std::set<std::string> names = {
        std::string(keys::kFirstTimePlayed), std::string(keys::kUpgradedSave),
        std::string(keys::kSelectedVehicle), std::string(keys::kCurrency)};
    for (const KitCarEntry& car : data.cars) {
        names.insert(car.car);
        names.insert(car.name);
    }
    for (const auto* list : {&data.tracks, &data.events}) {
        for (const KitRaceEntry& race : *list)
            names.insert(race.name);
    }
    return names;
}

// The browser's picture of each championship: its first round's track under that round's sky,
// and its trophy.
void PaintChampionships(const std::vector<eng::Handle<Vrek::QelChampionshipData>>& championships) {
    for (size_t i = 0; i < championships.size(); ++i) {
        // Writes into the registered championship itself, not into a copy. Each championship needs
        // at least one round with track data, as its first round is read here.
        Vrek::QelChampionshipData& data = *championships[i];
        const std::string& scene = data.qelchampionshipRounds.front().trackData->scene;
        // The ending of the scene's name picks the sky: "Night" gives the night sky and dark
        // grass, "Sunset" the sunset sky over ordinary grass, and the rest get the day sky.
        const bool night = scene.ends_with("Night");
        const bool sunset = scene.ends_with("Sunset");
        data.championshipImage = kit::TrackPicture(fmt::format("KitChampionship{}", i),
                                                   night    ? kNightSky
                                                   : sunset ? kSunsetSky
                                                            : kDaySky,
                                                   night ? kDarkGrass : kGrass);
        data.championshipIcon = kit::TrophyPicture(fmt::format("KitChampionshipIcon{}", i));
    }
}

KitContent MakeContent(KitMenuData data) {
    KitContent kit;
    // Comes first, because the paint textures below need the final order and number of the cars:
    // four paints and three cars give twelve textures.
    kit.cars = RegisterKitCars(data.cars);
    for (size_t i = 0; i < data.tracks.size(); ++i) {
        const bool night = data.tracks[i].dayornight == 1;
        kit.trackPictures.push_back(kit::TrackPicture(fmt::format("KitTrack{}", i),
                                                      night ? kNightSky : kDaySky,
                                                      night ? kDarkGrass : kGrass));
    }
    for (size_t i = 0; i < data.events.size(); ++i)
        kit.eventPictures.push_back(
            kit::TrackPicture(fmt::format("KitEvent{}", i), kSunsetSky, kGrass));
    for (size_t p = 0; p < data.paints.size(); ++p) {
        std::vector<eng::Handle<eng::Texture>> textures;
        for (size_t c = 0; c < kit.cars.size(); ++c) {
            // The car's index shifts the stripes, and it is the same index RegisterKitCars used
            // for the factory paint, so a repaint keeps each car's stripes in place.
            textures.push_back(kit::PaintTexture(fmt::format("KitPaint{}_{}", p, c),
                                                 data.paints[p].color, static_cast<int>(c)));
        }
        kit.paintTextures.push_back(std::move(textures));
    }
    for (size_t r = 0; r < data.rims.size(); ++r)
        kit.rimTextures.push_back(kit::RimTexture(fmt::format("KitRim{}", r), data.rims[r].color));
    kit.championships = RegisterChampionships(StoredNames(data));
    PaintChampionships(kit.championships);
    // Moved only now, since the loops and StoredNames above still read `data`.
    kit.data = std::move(data);
    return kit;
}

}  // namespace

void RegisterKitMenuScene() {
    std::optional<KitMenuData> data = LoadKitMenuData();
    if (!data) {
        eng::Log::Error("The kit garage has nothing to offer without its kit file");
        // Empty lists stand in for the file, so the scene is still registered and opens with a
        // garage without cars.
        data.emplace();
    }
    // MakeContent runs here, as the callback is created, and the callback owns the result;
    // building the scene only reads it.
    eng::SceneManager::Register(
        std::string(MenuManager::kSceneName), -1,
        [kit = MakeContent(std::move(*data))](eng::Scene&) { BuildKitMenu(kit); });
}

}  // namespace content
