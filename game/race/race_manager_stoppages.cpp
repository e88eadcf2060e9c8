#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/race/race_manager.h"
#include "game/race/rank_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

namespace {

constexpr float kTowLift = 0.1f;

}  // namespace

void RaceManager::RedLightsStart() {
    // The HUD shows the red flag at once; the delay, red and green phases come with the
    // stoppage sequence.
    redLightsUI = true;
}

void RaceManager::KnockoutRacer(Statistics& racer) {
    racer.finishedRace = true;
    racer.knockedOut = true;
    for (const auto& record : racerList) {
        if (record && record->racerDetails.racerName == racer.racerDetails.racerName)
            record->knockedOut = true;
    }
    if (RankManager* ranks = RankManager::instance.Get()) ranks->RefreshRacerCount();
}

eng::Transform* RaceManager::TakeInfieldPoint() {
    const int count = static_cast<int>(spawnpointsInfield.size());
    if (count == 0) {
        eng::Log::Warning("This track has no infield points; the car stays where it is");
        return nullptr;
    }
    if (infieldPointNumber >= count) {
        eng::Log::Warning(
            fmt::format("All {} infield points are taken; the next tow shares one of them", count));
    }
    eng::Transform* point = spawnpointsInfield[infieldPointNumber % count].Get();
    ++infieldPointNumber;
    return point;
}

void RaceManager::RespawnRacer(eng::Transform& racer, const eng::Transform* node,
                               float /*ignoreCollisionTime*/) {
    if (!raceStarted) return;
    if (eng::Rigidbody* body = racer.GetEntity().GetComponent<eng::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    if (const eng::Transform* point = TakeInfieldPoint()) {
        racer.SetPosition(point->Position() + eng::Vec3{0, kTowLift, 0});
        if (node != nullptr) racer.SetRotation(node->Rotation());
    }
    if (RankManager* ranks = RankManager::instance.Get()) ranks->RefreshRacerCount();
}

Statistics* RaceManager::GetLastPlace() const {
    const RankManager* ranks = RankManager::instance.Get();
    if (ranks == nullptr || ranks->currentRacers < 1 ||
        ranks->currentRacers > static_cast<int>(ranks->racerRanks.size()))
        return nullptr;
    const eng::Entity* car = ranks->racerRanks[ranks->currentRacers - 1].racer.Get();
    return car != nullptr ? car->GetComponent<Statistics>() : nullptr;
}

}  // namespace Vrek
