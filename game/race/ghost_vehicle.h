#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/race/chunked_list.h"
#include "game/race/recorded_car_state.h"

namespace Dravo {
class VehicleController;
}

namespace Vrek {

// The time trial's ghost. On the player's car (`record`) it records the lap being driven, one
// state per physics step; the ghost copy the race makes of the car (`play`) drives the lap again
// through the physics, then goes. The recording is the component's own data, so a copy of the
// car carries a copy of the lap.
class GhostVehicle : public eng::Component {
public:
    using VehicleState = RecordedCarState;

    // A lap longer than this is not kept, and leaves no ghost.
    static constexpr size_t kMaxLapBytes = size_t{48} << 20;

    ChunkedList<VehicleState> vehicleState;
    ChunkedList<VehicleState> vehicleStateCache;
    bool record = false;
    bool play = false;
    eng::Handle<Dravo::VehicleController> dravo_controller;
    int CurrentFrame = 0;
    // The lap being recorded ran past kMaxLapBytes.
    bool lapTooLong = false;

    void Start() override;
    void FixedUpdate() override;

    void StartGhost();
    void CacheValues();
    void UseCachedValues();
    void ClearValues();

private:
    void RecordFrame();
    void PlayFrame();
};

}  // namespace Vrek
