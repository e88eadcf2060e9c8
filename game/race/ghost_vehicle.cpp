/*
 * Records a car's state every physics step and replays a recorded lap on a ghost. Recording fills
 * vehicleState, CacheValues and UseCachedValues copy it to and from a kept lap, and StartGhost
 * turns the object from recording to replaying, which ends with its destruction.
 */
#include "game/race/ghost_vehicle.h"

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/race/progress_tracker.h"
#include "game/race/statistics.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Vrek {

void GhostVehicle::Start() {
    dravo_controller = GetComponent<Dravo::VehicleController>();
}

void GhostVehicle::FixedUpdate() {
    if (record) RecordFrame();
    if (play) PlayFrame();
}

void GhostVehicle::RecordFrame() {
    if (lapTooLong) return;
    // Counts the element about to be added, so the stored lap never passes kMaxLapBytes. Frames
    // already recorded stay, and recording stops until ClearValues.
    if (vehicleState.StoredBytes() + ChunkedList<VehicleState>::ElementBytes() > kMaxLapBytes) {
        eng::Log::Warning("The lap is too long to keep for a ghost car");
        lapTooLong = true;
        return;
    }
    vehicleState.push_back(RecordedCarState::Read(GetTransform(), dravo_controller.Get()));
}

void GhostVehicle::PlayFrame() {
    ++CurrentFrame;
    // The index advances before the test, so a lap of 100 states last applies index 98 and the
    // ghost goes at 99. The cast to int matters for an empty lap: the bound becomes -1, where an
    // unsigned size would wrap round.
    if (CurrentFrame >= static_cast<int>(vehicleState.size()) - 1) {
        eng::Destroy(GetEntity());
        return;
    }
    vehicleState[static_cast<size_t>(CurrentFrame)].Apply(GetTransform(), dravo_controller.Get(),
                                                          true);
}

void GhostVehicle::StartGhost() {
    record = false;
    play = true;
    // The copy replays its lap only; the kept best stays with the car it was made from.
    vehicleStateCache.clear();
    eng::Entity& ghost = GetEntity();
    // The ghost takes no part in the race, makes no sound and throws no smoke.
    for (Statistics* stats : ghost.GetComponentsInChildren<Statistics>(true))
        eng::Destroy(*stats);
    for (ProgressTracker* tracker : ghost.GetComponentsInChildren<ProgressTracker>(true))
        eng::Destroy(*tracker);
    for (eng::AudioSource* source : ghost.GetComponentsInChildren<eng::AudioSource>(true))
        source->SetMute(true);
    for (eng::ParticleSystem* particles :
         ghost.GetComponentsInChildren<eng::ParticleSystem>(true)) {
        // Particles on the ghost's own entity are left alone, because deactivating that entity
        // would switch off the whole car.
        if (&particles->GetEntity() != &ghost) particles->GetEntity().SetActive(false);
    }
}

void GhostVehicle::CacheValues() {
    vehicleStateCache = vehicleState;
}

void GhostVehicle::UseCachedValues() {
    // With no kept lap, the current recording stays as it is.
    if (!vehicleStateCache.empty()) vehicleState = vehicleStateCache;
}

void GhostVehicle::ClearValues() {
    vehicleState.clear();
    lapTooLong = false;
}

}  // namespace Vrek
