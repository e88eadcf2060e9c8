// Aerodynamic drag and downforce, acting at the aero balance point along the car.
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

void VehicleController::ApplyAero(StepFrame& frame) const {
    const eng::Vec3 velocity = frame.linear;
    const float speed = velocity.Magnitude();
    if (speed < 1e-3f) return;
    // Multiplying by the speed once more makes drag grow with its square: at 20 m/s and an
    // aeroDrag of 0.4 it is 160 N against the motion.
    const eng::Vec3 drag = velocity * (-aeroDrag * speed);
    const eng::Vec3 downforce = frame.up * (-aeroDownforce * m_speed * m_speed);

    const float along =
        runtime_.rearPosition +
        eng::Mathf::Clamp01(aeroBalance) * (runtime_.frontPosition - runtime_.rearPosition);
    // Only the position along the car is replaced; the centre's height and sideways offset are
    // kept.
    eng::Vec3 local = GetTransform().InverseTransformPoint(frame.centre);
    local.z = along;
    frame.Push(drag + downforce, GetTransform().TransformPoint(local));
}

}  // namespace Dravo
