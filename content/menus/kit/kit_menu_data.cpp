/*
 * Reads the kit file into checked lists of cars, tracks, events, paints and rims. LoadKitMenuData
 * opens the file and runs its five lists in a fixed order through ReadList, which hands each item
 * to a reader function with a FieldReader of its own. A bad item costs only itself, while a
 * missing or oversized list makes the whole load return nothing. Sets held by LoadKitMenuData
 * carry the names, car sheets and IDs seen so far from item to item, so where two clash, the later
 * one is dropped.
 */
#include "content/menus/kit/kit_menu_data.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "content/data/data_file.h"
#include "content/data/field_reader.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/menus/kit/kit_names.h"

namespace content {

namespace {

using Need = FieldReader::Need;
using nlohmann::json;

constexpr std::string_view kWhat = "Kit file";
constexpr int kMaxPrice = 100'000'000;
constexpr int kMaxLaps = 1000;
constexpr int kMaxOpponents = 15;
constexpr int kMaxId = 9999;

// A name that the preferences store keys by: not empty, and not a number's beginning.
void KeyName(FieldReader& r, std::string& name, std::set<std::string>& taken) {
    // The arguments of each check are evaluated even after an earlier check has failed, so the
    // digit test must rule out an empty name before it calls front(). The cast to unsigned char is
    // needed because isdigit is undefined for negative char values.
    r.Text("name", name, Need::Required)
        .Check(!name.empty(), "name", "must not be empty")
        .Check(name.empty() || !std::isdigit(static_cast<unsigned char>(name.front())), "name",
               "must not start with a digit")
        .Check(!taken.contains(name), "name", "is used by another item");
    // An item with a problem by now claims no name, which leaves it free for a later one.
    if (r.Ok()) taken.insert(name);
}

std::optional<KitCarEntry> ReadCar(FieldReader& r, std::set<std::string>& names,
                                   std::set<std::string>& cars) {
    KitCarEntry car;
    r.Text("car", car.car, Need::Required)
        .Check(!car.car.empty(), "car", "must name a car")
        .Check(!cars.contains(car.car), "car", "is offered twice");
    // Puts the car's own name in `names`, which is why the check below lets `car.car` equal
    // `car.name`: for a car named after its sheet, the set already holds that name.
    KeyName(r, car.name, names);
    // The car's unlock key, which its own name may share but no other item's may.
    r.Check(car.car == car.name || !names.contains(car.car), "car", "is the name of another item");
    r.Text("number", car.number).Integer("price", car.price, 0, kMaxPrice);
    r.Flag("unlocked", car.unlocked);
    r.Number("speed", car.speed, 0, 1)
        .Number("acceleration", car.acceleration, 0, 1)
        .Number("handling", car.handling, 0, 1)
        .Number("braking", car.braking, 0, 1);
    r.Colour("paint", car.paint);
    if (!r.Ok()) return std::nullopt;
    cars.insert(car.car);
    names.insert(car.car);
    return car;
}

// `track` is false for events: location, surface and time of day are then not read and keep their
// defaults.
std::optional<KitRaceEntry> ReadRace(FieldReader& r, bool track, std::set<std::string>& names) {
    KitRaceEntry race;
    KeyName(r, race.name, names);
    r.Text("scene", race.scene, Need::Required)
        .Check(eng::SceneManager::IsRegistered(race.scene), "scene", "is not a scene of the game")
        .Text("length", race.length);
    if (track) r.Text("location", race.location).Text("surface", race.surface);
    // Used when the file leaves the field out, and looked up like any authored word, so both
    // defaults must be names the lookups accept.
    std::string type = "Circuit";
    std::string difficulty = "Meduim";
    r.Text("raceType", type).Text("aiDifficulty", difficulty);
    const auto raceType = Vrek::kit::RaceTypeNamed(type);
    const auto aiDifficulty = Vrek::kit::AiDifficultyNamed(difficulty);
    r.Check(raceType.has_value(), "raceType", "must name a race type")
        .Check(aiDifficulty.has_value(), "aiDifficulty", "must name an AI difficulty");
    // An unknown word has already failed its check, so the fallback only avoids reading an empty
    // optional; the entry is dropped below.
    race.raceType = raceType.value_or(race.raceType);
    race.aiDifficulty = aiDifficulty.value_or(race.aiDifficulty);
    r.Integer("laps", race.laps, 1, kMaxLaps)
        .Integer("aiCount", race.aiCount, 0, kMaxOpponents)
        .Integer("price", race.price, 0, kMaxPrice)
        .Integer("placeInMenu", race.placeInMenu, -kMaxPrice, kMaxPrice);
    if (track) r.Integer("dayornight", race.dayornight, 0, 1);
    r.Flag("unlocked", race.unlocked)
        .Flag("dontUseRedLights", race.dontUseRedLights)
        .Flag("dontGetAgro", race.dontGetAgro);
    if (!r.Ok()) return std::nullopt;
    return race;
}

// Paints and rims each bring their own `ids`, so a paint and a rim may share an ID, but two paints
// may not.
std::optional<KitLookEntry> ReadLook(FieldReader& r, std::set<int>& ids) {
    KitLookEntry look;
    r.Text("name", look.name, Need::Required)
        .Integer("ID", look.id, 0, kMaxId)
        .Check(!ids.contains(look.id), "ID", "is used by another item")
        .Integer("price", look.price, 0, kMaxPrice);
    r.Colour("color", look.color);
    if (!r.Ok()) return std::nullopt;
    ids.insert(look.id);
    return look;
}

// Every entry of one list through `read`; one that fails is reported and left out. Without
// `entries` only the list itself is checked.
template <class Entry, class Read>
bool ReadList(FieldReader& file, std::string_view resource, std::string_view key,
              std::vector<Entry>& out, Read read, bool entries = true) {
    // Null when the list cannot be had. The size check lets that pass, so the reader's own problem
    // is the one reported, and the return below keeps the loop from using a null list.
    const json* list = file.List(key, Need::Required);
    file.Check(list == nullptr || list->size() <= kMaxKitItems, key,
               fmt::format("must hold at most {} items", kMaxKitItems));
    if (!file.Ok()) {
        ReportDataProblem(kWhat, resource, file.Problem());
        return false;
    }
    for (size_t i = 0; entries && i < list->size(); ++i) {
        FieldReader item((*list)[i], file.PlaceOf(key, i));
        std::optional<Entry> entry = item.Ok() ? read(item) : std::nullopt;
        if (entry) {
            out.push_back(std::move(*entry));
        } else {
            ReportDataProblem(kWhat, resource, item.Problem() + "; it is left out");
        }
    }
    return true;
}

// Whether a track or an event of the file names a registered scene.
bool NamesAScene(const json& file) {
    // Runs on the raw JSON before ReadList has checked any of it, so each step tests the type
    // first; get<std::string>() would throw on a scene that is not a string.
    for (const char* key : {"tracks", "events"}) {
        const auto list = file.find(key);
        if (list == file.end() || !list->is_array()) continue;
        for (const json& entry : *list) {
            const auto scene = entry.is_object() ? entry.find("scene") : entry.end();
            if (scene != entry.end() && scene->is_string() &&
                eng::SceneManager::IsRegistered(scene->get<std::string>()))
                return true;
        }
    }
    return false;
}

}  // namespace

std::optional<KitMenuData> LoadKitMenuData(std::string_view resource) {
    const std::optional<json> file = ReadDataJson(resource, kWhat);
    if (!file) return std::nullopt;
    FieldReader root(*file, "");
    if (!root.Ok()) {
        ReportDataProblem(kWhat, resource, root.Problem());
        return std::nullopt;
    }
    KitMenuData data;
    std::set<std::string> names;  // one name space: every name is a key of the same store
    std::set<std::string> cars;
    std::set<int> paintIds;
    std::set<int> rimIds;
    // Without any race scene (no teams to race with, reported where they failed) no track or
    // event can be offered: one line says so instead of one per entry.
    const bool races = !eng::Assets::PathsUnder(kTrackDataFolder).empty() || NamesAScene(*file);
    if (!races) {
        eng::Log::Warning(
            fmt::format("{} {}: no race scene is registered; its tracks and events are left out",
                        kWhat, resource));
    }
    const auto readRaces = [&](std::string_view key, std::vector<KitRaceEntry>& out, bool track) {
        return ReadList(
            root, resource, key, out, [&](FieldReader& r) { return ReadRace(r, track, names); },
            races);
    };
    // The && chain stops at the first unusable list, so only that one is reported. Its order also
    // settles clashes: if a track and an event have the same name, the track keeps it and the
    // event is left out.
    const bool read = ReadList(root, resource, "cars", data.cars,
                               [&](FieldReader& r) { return ReadCar(r, names, cars); }) &&
                      readRaces("tracks", data.tracks, true) &&
                      readRaces("events", data.events, false) &&
                      ReadList(root, resource, "paints", data.paints,
                               [&](FieldReader& r) { return ReadLook(r, paintIds); }) &&
                      ReadList(root, resource, "rims", data.rims,
                               [&](FieldReader& r) { return ReadLook(r, rimIds); });
    if (!read) return std::nullopt;
    return data;
}

}  // namespace content
