#include "game/championships/championship_keys.h"

#include <span>

#include "engine/core/log.h"
#include "engine/storage/save_data.h"

namespace Vrek::ChampionshipKeys {

namespace {

bool DeleteAll(std::span<const std::string_view> keys, std::string_view logLine) {
    bool deleted = true;
    for (const std::string_view key : keys)
        deleted = eng::SaveData::DeleteKey(key) && deleted;
    eng::Log::Info(logLine);
    return deleted;
}

}  // namespace

bool DeleteForNewChampionship() {
    return DeleteAll(kNewChampionshipDeletes, "DELETED CHAMPIONSHIPTEAM 2");
}

bool DeleteLostChampionship() {
    return DeleteAll(kLostChampionshipDeletes, "DELETED CHAMPIONSHIPTEAM 1");
}

bool DeleteWonChampionship() {
    return DeleteAll(kWonChampionshipDeletes, "DELETED CHAMPIONSHIPTEAM 1");
}

}  // namespace Vrek::ChampionshipKeys
