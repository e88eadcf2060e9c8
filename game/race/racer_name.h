#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "engine/render/text_mesh.h"

namespace Vrek {

class Statistics;

// The floating name tag above an AI car: the car's place, its driver and how far it is from the
// player, shown while racing to a player close behind it (or, OnlyRankAhead, only for the car
// one place ahead in the standings). The race sets `target` and calls Initialize.
class RacerName : public eng::Component {
public:
    enum class DisplayMode { OnlyRankAhead = 0, AlwaysDisplay = 1 };

    DisplayMode displayMode = DisplayMode::OnlyRankAhead;
    eng::Handle<eng::Transform> target;
    eng::Handle<Statistics> target_stats;
    eng::Handle<eng::TextMesh> racerPosition;
    eng::Handle<eng::TextMesh> racerName;
    eng::Handle<eng::TextMesh> racerDistance;
    eng::Vec3 positionOffset{0, 1.5f, 0.5f};
    float visibleDistance = 30;
    eng::Handle<eng::Entity> player;

    void Initialize();
    void Update() override;

private:
    bool Shows(const eng::Transform& car, const eng::Transform& playerCar, float distance) const;
    void RefreshTexts(float distance);
    void ShowChildren(bool show);
};

}  // namespace Vrek
