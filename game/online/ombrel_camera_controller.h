#pragma once

#include "engine/net/networked_behaviour.h"
#include "game/vehicles/camera/player_camera_views.h"

// The race player camera's four views (chase, fixed, first-person, bonnet) as a networked
// behaviour: drawn once per rendered frame of its networked object, so only in a running session.
// Its markers are the car's ChildCameraPosition children; the view at each is the marker's
// MPChildCameraPosition mode (first-person or bonnet, anything else fixed).
class OmbrelCameraController : public eng::NetworkedBehaviour, public Vrek::PlayerCameraViews {
public:
    // The same views as the race camera's, by the same numbers.
    using CameraMode = Vrek::CameraMode;

    void Start() override;
    void Update() override;
    void Render() override;

    // The car's camera markers, taken with the car tagged "Player".
    void GetFixedCameraPositions();
    // The camera controls of the device in use.
    void GetCameraInput();
    // The race switches its vehicle cameras here; online there are none.
    void EnableVehicleCams() {}

protected:
    CameraMode MarkerMode(const eng::Transform& marker) const override;
};
