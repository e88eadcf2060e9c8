#pragma once

#include <array>
#include <string_view>

#include "engine/storage/save_batch.h"

// The save-file keys of a teams championship, for everything that starts, saves, continues or
// ends one (the manager, the hub, the main menu, the winners' ceremony), and the three lists of
// keys deleted when a championship is started afresh, lost or won.
namespace Vrek::ChampionshipKeys {

// The four groups in their current order (lists of the saved team records).
inline constexpr std::array<std::string_view, 4> kTeamsGroups{"teamsGroup1", "teamsGroup2",
                                                              "teamsGroup3", "teamsGroup4"};
// Int: the round index and the player's races driven, as at the start of the saved round.
inline constexpr std::string_view kRoundIndex = "ChampionshipRoundIndex";
inline constexpr std::string_view kRoundsComplete = "ChampionshipRoundsComplete";
// Bool, always saved true: a championship is saved and can be continued.
inline constexpr std::string_view kInProgress = "ChampionshipInProgress";
// Bool: the group stage is over.
inline constexpr std::string_view kKnockoutStages = "ChampionshipKnockoutStages";
// Bool: the championship is one of the derby list.
inline constexpr std::string_view kIsDerby = "IsDerbyChampionship";
// Int: the championship's position in its class's list.
inline constexpr std::string_view kIndex = "ChampionshipIndex";
// String: the asset name of the player's team.
inline constexpr std::string_view kTeam = "ChampionshipTeam";
// String: the player's car.
inline constexpr std::string_view kVehicle = "ChampionshipVehicle";
// Bool: set by the menu's continue, read and deleted by the hub.
inline constexpr std::string_view kFirstTimeContinue = "FirstTimeContinueChampionship";
// String: the name of the championship just won, for the winners' ceremony.
inline constexpr std::string_view kWonName = "ChampionshipWonName";
// Float: the number of teams championships won; in no delete list.
inline constexpr std::string_view kNumberTeamsChampsWins = "numberTeamsChampsWins";

// Every key above.
inline constexpr std::array<std::string_view, 15> kAll{
    kTeamsGroups[0], kTeamsGroups[1], kTeamsGroups[2],    kTeamsGroups[3], kRoundIndex,
    kRoundsComplete, kInProgress,     kKnockoutStages,    kIsDerby,        kIndex,
    kTeam,           kVehicle,        kFirstTimeContinue, kWonName,        kNumberTeamsChampsWins,
};

// Starting a new championship (main menu); the team, car and index of the last one stay.
inline constexpr std::array<std::string_view, 10> kNewChampionshipDeletes{
    kInProgress, kTeamsGroups[0], kTeamsGroups[1], kTeamsGroups[2],    kTeamsGroups[3],
    kRoundIndex, kRoundsComplete, kKnockoutStages, kFirstTimeContinue, kIsDerby,
};
// A championship ended without the title (hub).
inline constexpr std::array<std::string_view, 13> kLostChampionshipDeletes{
    kInProgress, kTeamsGroups[0], kTeamsGroups[1], kTeamsGroups[2],    kTeamsGroups[3],
    kRoundIndex, kRoundsComplete, kKnockoutStages, kFirstTimeContinue, kVehicle,
    kTeam,       kIndex,          kIsDerby,
};
// The return from the winners' ceremony after a title.
inline constexpr std::array<std::string_view, 14> kWonChampionshipDeletes{
    kInProgress, kTeamsGroups[0], kTeamsGroups[1], kTeamsGroups[2],    kTeamsGroups[3],
    kRoundIndex, kRoundsComplete, kKnockoutStages, kFirstTimeContinue, kVehicle,
    kTeam,       kIndex,          kIsDerby,        kWonName,
};

// The line each delete list logs when its keys are gone: 1 after a championship has ended, 2
// before a new one.
inline constexpr std::string_view kEndedLogLine = "DELETED CHAMPIONSHIPTEAM 1";
inline constexpr std::string_view kNewLogLine = "DELETED CHAMPIONSHIPTEAM 2";

// Delete the keys of a list one at a time, in order ("ChampionshipInProgress" first, so a stop
// half-way leaves nothing that can be continued), then log the list's line. True when every key
// is gone from the disk.
bool DeleteForNewChampionship();  // logs "DELETED CHAMPIONSHIPTEAM 2"
bool DeleteLostChampionship();    // logs "DELETED CHAMPIONSHIPTEAM 1"
bool DeleteWonChampionship();     // logs "DELETED CHAMPIONSHIPTEAM 1"

// The deletes of a lost or won championship staged as a batch, for a write that ends the
// championship together with other changes (a lost final beside its prize, the trophy index on
// the way back from the ceremony); the caller logs kEndedLogLine once the batch is written.
eng::SaveBatch LostChampionshipBatch();
eng::SaveBatch WonChampionshipBatch();

}  // namespace Vrek::ChampionshipKeys
