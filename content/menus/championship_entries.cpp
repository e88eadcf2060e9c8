/*
 * Fills championships from their menu file entries and decides which of them can be started.
 * ReadChampionshipPlay runs first, once per entry: it shares one FieldReader among the four list
 * readers and stores the first problem in `unplayable` without logging it. CheckChampionships runs
 * when both class lists are complete, since names and unlocks are compared across entries. It logs
 * what it finds and writes it back into the same field through the handles, although the menu
 * itself is const.
 */
#include "content/menus/championship_entries.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "content/data/field_reader.h"
#include "content/menus/menu_data.h"
#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "game/championships/championship_keys.h"
#include "game/common/race_keys.h"
#include "game/menus/menu_keys.h"
#include "game/shell/player_info.h"

namespace content {

namespace {

using nlohmann::json;
using Vrek::TeamsChampionshipData;

// Appends a team asset per name and stops at the first bad one. The teams added before it stay in
// `data`, so a filled list alone does not mean the entry was good.
void ReadTeams(FieldReader& r, const json& list, std::string_view folder,
               TeamsChampionshipData& data) {
    for (size_t i = 0; i < list.size() && r.Ok(); ++i) {
        const std::string place = r.PlaceOf("teams", i);
        if (!list[i].is_string()) {
            r.Check(false, "teams", fmt::format("[{}] must be a team's name", i));
            break;
        }
        const std::string name = list[i].get<std::string>();
        const std::string path = fmt::format("{}/{}", folder, name);
        // The name comes from the file and is joined into a path, so it must pass as a single path
        // part before the path is looked up.
        r.Check(eng::Assets::IsSafePathPart(name) && eng::Assets::HasData(path), "teams",
                fmt::format("[{}] '{}' is not a team of the class", i, name));
        if (r.Ok())
            data.teamschampionshipTeams.push_back(eng::Assets::Load<Vrek::TeamsDrivers>(path));
    }
}

void ReadRounds(FieldReader& r, const json& list, TeamsChampionshipData& data) {
    for (size_t i = 0; i < list.size() && r.Ok(); ++i) {
        // The type is tested before get, which throws on a value that is not text.
        const std::string scene = list[i].is_string() ? list[i].get<std::string>() : std::string();
        const std::string path = fmt::format("{}/{}", kTrackDataFolder, scene);
        r.Check(eng::Assets::IsSafePathPart(scene) && eng::Assets::HasData(path), "rounds",
                fmt::format("[{}] must name a track scene", i));
        if (r.Ok())
            data.teamschampionshipRounds.push_back({eng::Assets::Load<Vrek::QelTrackData>(path)});
    }
}

void ReadPoints(FieldReader& r, const json& list, TeamsChampionshipData& data) {
    constexpr int64_t kMost = std::numeric_limits<int>::max();
    for (size_t i = 0; i < list.size() && r.Ok(); ++i) {
        // The limit is compared in 64 bits, so the later get<int> cannot overflow. An unsigned
        // value above the int64 range turns negative in the conversion, as 18446744073709551615
        // becomes -1, and fails the zero test.
        const bool whole = list[i].is_number_integer() && list[i].get<int64_t>() >= 0 &&
                           list[i].get<int64_t>() <= kMost;
        r.Check(whole, "points", fmt::format("[{}] must be a whole number of points", i));
        if (r.Ok()) data.championshipPoints.push_back(list[i].get<int>());
    }
}

void ReadRewards(FieldReader& r, const json& list, TeamsChampionshipData& data) {
    for (size_t i = 0; i < list.size() && r.Ok(); ++i) {
        // Each reward gets its own reader, so a problem names the item and its field. Its fields
        // are optional and keep the defaults of RaceRewards when left out.
        FieldReader reward(list[i], r.PlaceOf("rewards", i));
        Vrek::RaceRewards entry;
        reward.Integer("currency", entry.currency, 0, std::numeric_limits<int>::max())
            .Text("vehicleUnlock", entry.vehicleUnlock)
            .Text("trackUnlock", entry.trackUnlock);
        // Must come before the Ok test: until the problem is taken over, `r` knows nothing of it
        // and a half-read reward would be stored.
        r.Take(reward);
        if (r.Ok()) data.teamschampionshipRewards.push_back(std::move(entry));
    }
}

// Why `name` cannot be a championship's; empty when it can.
std::string NameProblem(const std::string& name, const TeamsChampionshipData& self,
                        const MenuData& menu) {
    // The tests go from the save keys to championships, teams and tracks, and the first clash is
    // the one reported.
    if (IsSaveKey(name)) return fmt::format("name '{}' is a key of the save file", name);
    for (const auto* list : {&menu.superstockChampionships, &menu.derbyChampionships}) {
        for (const auto& other : *list) {
            // The championship itself is skipped by address, not by name. When two share a name,
            // each therefore finds the other and both are refused.
            if (other && other.Get() != &self && other->championshipName == name)
                return fmt::format("name '{}' is used by another championship", name);
        }
    }
    for (const auto* teams : {&menu.superstockTeams, &menu.derbyTeams}) {
        for (const MenuTeamEntry& team : *teams) {
            if (team.team && team.team->Name() == name)
                return fmt::format("name '{}' is the name of a team", name);
        }
    }
    for (const MenuTrackEntry& track : menu.tracks) {
        if (track.name == name) return fmt::format("name '{}' is the name of a track", name);
    }
    return {};
}

}  // namespace

// Compares whole names against the fixed keys, then looks for a trophy key. The match is
// case-sensitive and exact, so a longer name that merely starts with a fixed key is allowed.
bool IsSaveKey(std::string_view name) {
    namespace Key = Vrek::ChampionshipKeys;
    // Built on the first call and reused. The list holds views, so the key texts must live as long
    // as the program.
    static const std::vector<std::string_view> kKeys = [] {
        std::vector<std::string_view> keys{PlayerInfo::kCurrencyKey, PlayerInfo::kPendingRewardKey,
                                           Vrek::Keys::kRaceWins, Vrek::Keys::kTeamWins,
                                           Vrek::MenuKeys::kNumberTeamsUnlocked};
        keys.insert(keys.end(), Key::kAll.begin(), Key::kAll.end());
        return keys;
    }();
    if (std::find(kKeys.begin(), kKeys.end(), name) != kKeys.end()) return true;
    // The trophies: "SSTrophy" or "DerbyTrophy" and an index.
    for (const std::string_view prefix : {"SSTrophy", "DerbyTrophy"}) {
        // The strict size test asks for at least one character after the prefix, because all_of is
        // true for an empty rest. "SSTrophy12" is a key; "SSTrophy" and "SSTrophy2x" are not.
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
            std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

void ReadChampionshipPlay(const json& entry, const std::string& place, std::string_view teamsFolder,
                          TeamsChampionshipData& data) {
    // One reader serves the four lists: after the first problem List returns null, so the
    // remaining lists are skipped and stay as they were.
    FieldReader r(entry, place);
    if (const json* teams = r.List("teams", FieldReader::Need::Required))
        ReadTeams(r, *teams, teamsFolder, data);
    if (const json* rounds = r.List("rounds", FieldReader::Need::Required))
        ReadRounds(r, *rounds, data);
    if (const json* points = r.List("points", FieldReader::Need::Required))
        ReadPoints(r, *points, data);
    if (const json* rewards = r.List("rewards", FieldReader::Need::Required))
        ReadRewards(r, *rewards, data);
    if (!r.Ok()) data.unplayable = r.Problem();
}

// Needs both lists, the teams and the tracks of the menu to be filled already, since names are
// compared with all of them.
void CheckChampionships(const MenuData& menu) {
    const std::pair<const std::vector<eng::Handle<TeamsChampionshipData>>*, std::string_view>
        classes[] = {{&menu.superstockChampionships, kSuperstockTeamsFolder},
                     {&menu.derbyChampionships, kDerbyTeamsFolder}};
    for (const auto& [list, teamsFolder] : classes) {
        // Without a team of the class (the teams or cars file failed, and said so) none of its
        // championships can be played: one line says so instead of one per championship.
        if (!list->empty() && eng::Assets::PathsUnder(teamsFolder).empty()) {
            for (const auto& handle : *list) {
                if (TeamsChampionshipData* data = handle.Get())
                    data->unplayable = "no team of the class is registered";
            }
            eng::Log::Warning(fmt::format(
                "Menu file: no team of {} is registered; none of its {} championships can be "
                "started",
                teamsFolder, list->size()));
            // Skips the checks of the single championships, which would log a line for each.
            continue;
        }
        for (const auto& handle : *list) {
            Vrek::TeamsChampionshipData* data = handle.Get();
            if (data == nullptr) continue;
            // A problem stored while the entry was read has not been logged yet, so the
            // championship's own Problem() is asked first. The later tests run only while nothing
            // is wrong, which leaves one reason per championship.
            std::string problem = data->Problem();
            if (problem.empty()) problem = NameProblem(data->championshipName, *data, menu);
            if (problem.empty()) {
                // The index needs at least one reward; this step is reached only after Problem()
                // has reported nothing.
                const std::string& unlocks = data->teamschampionshipRewards[0].trackUnlock;
                // An empty unlock is fine. Otherwise the name must be found in the same class's
                // list, where a championship that cannot be started still counts as known.
                const bool known =
                    unlocks.empty() || std::any_of(list->begin(), list->end(), [&](const auto& c) {
                        return c && c->championshipName == unlocks;
                    });
                if (!known)
                    problem = fmt::format(
                        "rewards[0].trackUnlock '{}' is no championship of the class", unlocks);
            }
            if (problem.empty()) continue;
            data->unplayable = problem;
            eng::Log::Error(fmt::format("Menu file: championship '{}': {}; it cannot be started",
                                        data->championshipName, problem));
        }
    }
}

}  // namespace content
