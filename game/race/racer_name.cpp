/*
 * Hangs a name tag on a car and decides on each update whether the player sees it. Initialize
 * needs target to be set first; it attaches the tag and looks up the car's statistics and the
 * player. Update does nothing until both cars are known, then refreshes the texts only when the
 * tag is to be shown.
 */
#include "game/race/racer_name.h"

#include <cmath>
#include <string>

#include "engine/math/quat.h"
#include "game/common/car_control.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

void RacerName::Initialize() {
    eng::Transform* car = target.Get();
    if (car == nullptr) return;
    eng::Transform& tag = GetTransform();
    tag.SetPosition(car->Position() + positionOffset);
    // The car's heading about the vertical, keeping the tag's own tilt.
    const eng::Vec3 tilt = tag.EulerAngles();
    tag.SetEulerAngles({tilt.x, car->EulerAngles().y, tilt.z});
    tag.SetParent(car);
    target_stats = car->GetEntity().GetComponent<Statistics>();
    // Looked up once, so a player car that appears later is not found unless Initialize runs
    // again.
    player = eng::Entity::FindWithTag(kPlayerTag);
}

void RacerName::Update() {
    const eng::Entity* playerCar = player.Get();
    const eng::Transform* car = target.Get();
    if (playerCar == nullptr || car == nullptr) return;
    const eng::Transform& playerTransform = playerCar->GetTransform();
    // Measured from the tag, so positionOffset is part of the distance.
    const float distance =
        eng::Vec3::Distance(GetTransform().Position(), playerTransform.Position());
    const bool show = Shows(*car, playerTransform, distance);
    if (show) RefreshTexts(distance);
    ShowChildren(show);
}

bool RacerName::Shows(const eng::Transform& car, const eng::Transform& playerCar,
                      float distance) const {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr || race->_raceState != RaceState::Racing || distance > visibleDistance)
        return false;
    // The player is ahead when the car lies behind him.
    if (playerCar.InverseTransformPoint(car.Position()).z < 0) return false;
    if (displayMode == DisplayMode::AlwaysDisplay) return true;
    const Statistics* stats = target_stats.Get();
    const Statistics* own = playerCar.GetEntity().GetComponent<Statistics>();
    // A player ranked 4 sees only the car ranked 3; a leader would need a car at rank 0.
    return stats != nullptr && own != nullptr && stats->rank == own->rank - 1;
}

void RacerName::RefreshTexts(float distance) {
    if (const Statistics* stats = target_stats.Get()) {
        if (eng::TextMesh* text = racerPosition.Get()) text->SetText(std::to_string(stats->rank));
        if (eng::TextMesh* text = racerName.Get()) text->SetText(stats->racerDetails.racerName);
    }
    // The fraction is cut off, not rounded: 12.9 reads "12M".
    if (eng::TextMesh* text = racerDistance.Get())
        text->SetText(std::to_string(static_cast<int>(std::trunc(distance))) + "M");
}

// Switches the children, not the tag's own entity, because this component's Update has to show
// them again.
void RacerName::ShowChildren(bool show) {
    for (eng::Transform* child : GetTransform().Children()) {
        eng::Entity& entity = child->GetEntity();
        if (entity.ActiveSelf() != show) entity.SetActive(show);
    }
}

}  // namespace Vrek
