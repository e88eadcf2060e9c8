#include "game/online/network_vehicle.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/vec3.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

void NetworkVehicle::OnCollisionEnter(const eng::Collision& collision) {
    auto* body = GetComponent<eng::Rigidbody>();
    // A client's car follows the host's snapshots: its collisions are the host's to push.
    if (body != nullptr && body->IsKinematic()) return;
    const std::string tag = collision.entity != nullptr ? collision.entity->Tag() : "Untagged";
    eng::Log::Info("COLLISION DETECTED WITH: " + tag);
    eng::Log::Info("Force of Collision was: " + eng::ToString(collision.relativeVelocity));
    const float step = eng::Time::DeltaTime();
    // A step of no time would make the push infinite.
    if (body == nullptr || step <= 0) return;
    const eng::Vec3 force = collision.relativeVelocity / step;
    body->AddForce(force, eng::ForceMode::Force);
    eng::Log::Info("FORCE APPLIED TO VEHICLE!!!!!!!! " + eng::ToString(force));
}
