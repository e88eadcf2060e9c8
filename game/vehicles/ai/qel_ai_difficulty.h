#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/common/car_control.h"

namespace Dravo {

class VehicleController;

// Tunes an AI car's physics before the race: derby presets by car model, top speed and engine
// curve by the player's difficulty option (or a championship's opponent level), a stronger
// engine in Runoff races; and, every frame, the tyre grip.
class QelAIDifficulty : public eng::Component {
public:
    eng::Handle<VehicleController> m_target;
    bool isDemoDerby = false;
    bool isIntegra = false;
    bool isHQ = false;
    bool isRoadrunner = false;
    bool isHearse = false;
    bool isVolvo = false;

    void Start() override;
    void Update() override;

    // The tuning steps, in the order Start runs them.
    void ApplyDerbyPresets(VehicleController& car) const;
    static void ApplyOption(VehicleController& car);
    static void ApplyChampionshipLevel(VehicleController& car,
                                       const Vrek::ChampionshipOpponents& level);
    static void ApplyRunoffEngine(VehicleController& car);
    // The grip for a speed (m/s) while the grid block is on or off.
    float GripFor(float speed, bool gridBlock) const;
};

}  // namespace Dravo
