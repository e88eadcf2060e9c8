/*
 * Turns the key lists into deletions in two ways: at once through SaveData, or staged in a
 * SaveBatch that the caller still has to write. The lost and won lists go both ways; the
 * new-championship list is only deleted at once.
 */
#include "game/championships/championship_keys.h"

#include <span>

#include "engine/core/log.h"
#include "engine/storage/save_data.h"

namespace Vrek::ChampionshipKeys {

namespace {

bool DeleteAll(std::span<const std::string_view> keys, std::string_view logLine) {
    bool deleted = true;
    // DeleteKey stands left of && so that it runs even after an earlier key has failed; the other
    // way round, the first failure would skip the remaining deletes.
    for (const std::string_view key : keys)
        deleted = eng::SaveData::DeleteKey(key) && deleted;
    eng::Log::Info(logLine);
    return deleted;
}

eng::SaveBatch DeletesOf(std::span<const std::string_view> keys) {
    eng::SaveBatch batch;
    for (const std::string_view key : keys)
        batch.DeleteKey(key);
    return batch;
}

}  // namespace

bool DeleteForNewChampionship() {
    return DeleteAll(kNewChampionshipDeletes, kNewLogLine);
}

bool DeleteLostChampionship() {
    return DeleteAll(kLostChampionshipDeletes, kEndedLogLine);
}

bool DeleteWonChampionship() {
    return DeleteAll(kWonChampionshipDeletes, kEndedLogLine);
}

eng::SaveBatch LostChampionshipBatch() {
    return DeletesOf(kLostChampionshipDeletes);
}

eng::SaveBatch WonChampionshipBatch() {
    return DeletesOf(kWonChampionshipDeletes);
}

}  // namespace Vrek::ChampionshipKeys
