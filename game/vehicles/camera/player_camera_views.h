#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/vehicles/camera/camera_mode.h"
#include "game/vehicles/camera/chase_view.h"

namespace Vrek {

// The race player camera's views, shared by the race's PlayerCamera and the online mode's own
// player camera: the chase, and the fixed, first-person and bonnet views at the car's camera
// markers. The switch control cycles chase, marker 1, ..., marker n, chase; look controls (and
// reversing) turn the view sideways or back.
class PlayerCameraViews : public ChaseView {
public:
    using CameraMode = Vrek::CameraMode;

    // Reversing faster than this turns the chase view round by itself.
    static constexpr float kLookBackSpeed = -2;

    CameraMode cameraMode = CameraMode::Chase;
    float xSpeed = 100;
    float ySpeed = 100;
    float yMinLimit = -20;
    float yMaxLimit = 30;
    float xMinLimit = -60;
    float xMaxLimit = 60;
    float x = 0;
    float y = 0;
    bool allowOrbit = true;
    bool autoSnapRotation = true;
    float orbitX = 0;
    float orbitY = 0;
    float autoSnapTimer = 0;
    std::vector<eng::Handle<eng::Transform>> fixedCamPosition;
    int index = -1;

    // Applies the view of the current marker index; past the last marker, back to the chase.
    void CycleCameraPositions();
    // The next view.
    void SwitchCameras();
    // Wraps once into -360..360, then clamps.
    static float ClampAngle(float angle, float min, float max);

protected:
    PlayerCameraViews() = default;
    PlayerCameraViews(const PlayerCameraViews&) = default;
    virtual ~PlayerCameraViews() = default;

    // Takes the car tagged "Player" as the target, with its markers (children that carry a
    // ChildCameraPosition, in hierarchy order).
    void FindTarget();
    // The camera controls of the device in use: switch, look requests, orbit.
    void ReadInput();
    // Draws the view of `cameraMode` by moving `self`.
    void DrawView(eng::Transform& self, eng::Camera* lens, float dt);
    // How the view at a marker behaves.
    virtual CameraMode MarkerMode(const eng::Transform& marker) const;

private:
    void MarkerView(eng::Transform& self, eng::Camera* lens, float lookBackOffset);
    void FirstPersonView(eng::Transform& self, float dt);
    const eng::Transform* CurrentMarker() const;
};

}  // namespace Vrek
