/*
 * Turns the menu's JSON file into a MenuData of teams, tracks and championships. LoadMenuData
 * parses the file and hands the tree to one reader per kind of list, which takes its array through
 * List and wraps each entry it reads in an EntryReader. After a failure the EntryReader returns
 * plain defaults, so callers read all the fields first and then ask Ok() once. A bad entry or list
 * costs only itself, while an unreadable file or a root that is no object yields nothing. Teams
 * are looked up among the registered assets, whereas championships are created here.
 */
#include "content/menus/menu_data.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "content/data/data_file.h"
#include "content/data/field_reader.h"
#include "content/menus/championship_entries.h"
#include "content/race/team_assets.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace content {

namespace {

using nlohmann::json;

// Reads one field of an entry; a field of the wrong type is logged and the entry left out.
class EntryReader {
public:
    // The log names an entry by its list and zero-based position: the fourth derby team is
    // "derbyTeams 3". An entry that is no object fails at once, which keeps the field reads below
    // away from it.
    EntryReader(const json& entry, std::string_view list, size_t index)
        : entry_(entry), where_(fmt::format("{} {}", list, index)) {
        if (!entry_.is_object()) Fail("is not an object");
    }

    // Empty text comes back both for a failed read and for an absent optional field, so only Ok()
    // tells them apart. A required field present as "" passes.
    std::string String(const char* key, bool required = true) {
        const json* value = Field(key, required);
        if (value == nullptr) return {};
        if (!value->is_string()) {
            Fail(fmt::format("'{}' is not a text", key));
            return {};
        }
        return value->get<std::string>();
    }

    int Price() {
        const json* value = Field("price", false);
        if (value == nullptr) return 0;
        // The range is tested in 64 bits before narrowing to int: 2147483647 is accepted,
        // 2147483648 fails instead of wrapping. A price written as 5.0 is a float to the JSON
        // library and fails too.
        if (!value->is_number_integer() || value->get<int64_t>() < 0 ||
            value->get<int64_t>() > std::numeric_limits<int>::max()) {
            Fail("'price' is not a whole number of credits");
            return 0;
        }
        return value->get<int>();
    }

    // An absent flag reads as locked, although the menu structs themselves default to unlocked.
    bool Unlocked() {
        const json* value = Field("unlocked", false);
        if (value == nullptr) return false;
        if (!value->is_boolean()) Fail("'unlocked' is not true or false");
        return value->is_boolean() && value->get<bool>();
    }

    // Only the first failure is logged and ok_ never returns to true, so an entry gives at most
    // one error line however many of its fields are wrong.
    void Fail(std::string_view why) {
        if (!ok_) return;
        ok_ = false;
        eng::Log::Error(fmt::format("Menu file: {} {}; it is left out", where_, why));
    }

    bool Ok() const { return ok_; }
    const std::string& Where() const { return where_; }

private:
    // Null means failed or absent. The contains test has to precede the lookup, because the
    // library's const operator[] is undefined for a missing key.
    const json* Field(const char* key, bool required) {
        if (!ok_) return nullptr;
        if (!entry_.contains(key)) {
            if (required) Fail(fmt::format("has no '{}'", key));
            return nullptr;
        }
        return &entry_[key];
    }

    // Held by reference, so the parsed file must outlive the reader.
    const json& entry_;
    std::string where_;
    bool ok_ = true;
};

// Returns a reference into `file` or to a static empty array, so callers can loop without testing
// for failure. A list of exactly kMaxListEntries entries still passes.
const json& List(const json& file, const char* key) {
    static const json kEmpty = json::array();
    if (!file.contains(key)) {
        eng::Log::Error(fmt::format("Menu file has no '{}' list", key));
        return kEmpty;
    }
    const json& list = file[key];
    if (!list.is_array()) {
        eng::Log::Error(fmt::format("Menu file: '{}' is not a list", key));
        return kEmpty;
    }
    // A menu shows every entry and tracks load their files: an absurd list is refused whole.
    if (list.size() > FieldReader::kMaxListEntries) {
        eng::Log::Error(
            fmt::format("Menu file: '{}' lists {} entries, more than {}; it is left out", key,
                        list.size(), FieldReader::kMaxListEntries));
        return kEmpty;
    }
    return list;
}

std::vector<MenuTeamEntry> ReadTeams(const json& file, const char* key, std::string_view folder) {
    std::vector<MenuTeamEntry> teams;
    const json& list = List(file, key);
    // Without a team of the class (the teams or cars file failed, and said so) no entry can be
    // offered; one line says so instead of one per entry.
    if (!list.empty() && eng::Assets::PathsUnder(folder).empty()) {
        eng::Log::Warning(
            fmt::format("Menu file: no team of '{}' is registered; the list is left empty", key));
        return teams;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        EntryReader entry(list[i], key, i);
        const std::string name = entry.String("team");
        // Braced initialisers run left to right, so team, price and unlocked are checked in that
        // order and the first wrong one is logged.
        MenuTeamEntry team{{}, entry.Price(), entry.Unlocked()};
        if (entry.Ok()) {
            // The bare name is tested before it counts as part of a path, and Load runs only once
            // HasData has confirmed the entry.
            if (!eng::Assets::IsSafePathPart(name) ||
                !eng::Assets::HasData(fmt::format("{}/{}", folder, name)))
                entry.Fail(fmt::format("names team '{}', which is not a team of that class", name));
            else
                team.team =
                    eng::Assets::Load<Vrek::TeamsDrivers>(fmt::format("{}/{}", folder, name));
        }
        if (entry.Ok()) teams.push_back(std::move(team));
    }
    return teams;
}

std::vector<MenuTrackEntry> ReadTracks(const json& file) {
    std::vector<MenuTrackEntry> tracks;
    const json& list = List(file, "tracks");
    for (size_t i = 0; i < list.size(); ++i) {
        EntryReader entry(list[i], "tracks", i);
        MenuTrackEntry track;
        track.name = entry.String("name");
        track.scene = entry.String("scene");
        const std::string trackFile = entry.String("trackFile");
        track.length = entry.String("length", false);
        track.location = entry.String("location", false);
        track.surface = entry.String("surface", false);
        track.price = entry.Price();
        track.unlocked = entry.Unlocked();
        // One test covers all the reads above; the track file is opened only for an entry whose
        // fields passed.
        if (!entry.Ok()) continue;
        const auto shape = LoadOvalTrackData(trackFile);
        if (!shape) {
            entry.Fail(fmt::format("has no readable track file '{}'", trackFile));
            continue;
        }
        track.track = *shape;
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::vector<eng::Handle<Vrek::TeamsChampionshipData>> ReadChampionships(
    const json& file, const char* key, std::string_view folder, std::string_view teamsFolder) {
    std::vector<eng::Handle<Vrek::TeamsChampionshipData>> championships;
    const json& list = List(file, key);
    // `i` counts entries in the file, not those kept: if the second of three is left out, the
    // assets end in /0 and /2.
    for (size_t i = 0; i < list.size(); ++i) {
        EntryReader entry(list[i], key, i);
        const std::string name = entry.String("name");
        const int price = entry.Price();
        const bool unlocked = entry.Unlocked();
        // String() lets a present but empty text through, so the name needs its own test before
        // the asset is created.
        if (entry.Ok() && name.empty()) entry.Fail("has an empty name");
        if (!entry.Ok()) continue;
        // The name is a key of the save file, not a path: the asset goes by its position.
        auto& data = eng::Assets::CreateData<Vrek::TeamsChampionshipData>(
            fmt::format("{}/{}", folder, i), name);
        data.championshipName = name;
        data.price = price;
        data.unlocked = unlocked;
        ReadChampionshipPlay(list[i], fmt::format("{}[{}]", key, i), teamsFolder, data);
        championships.emplace_back(&data);
    }
    return championships;
}

}  // namespace

std::optional<MenuData> LoadMenuData(std::string_view resource) {
    constexpr std::string_view kWhat = "Menu file";
    const std::optional<json> read = ReadDataJson(resource, kWhat);
    if (!read) return std::nullopt;
    // `read` owns the tree that the lists and readers refer into, so it has to live until they are
    // done.
    const json& file = *read;
    if (!file.is_object()) {
        ReportDataProblem(kWhat, resource, "it is not a JSON object");
        return std::nullopt;
    }
    MenuData data;
    data.superstockTeams = ReadTeams(file, "superstockTeams", kSuperstockTeamsFolder);
    data.derbyTeams = ReadTeams(file, "derbyTeams", kDerbyTeamsFolder);
    data.tracks = ReadTracks(file);
    data.superstockChampionships = ReadChampionships(
        file, "superstockChampionships", kSuperstockChampionshipsFolder, kSuperstockTeamsFolder);
    data.derbyChampionships =
        ReadChampionships(file, "derbyChampionships", kDerbyChampionshipsFolder, kDerbyTeamsFolder);
    // Runs last because it is given the whole MenuData, with its five lists filled.
    CheckChampionships(data);
    return data;
}

}  // namespace content
