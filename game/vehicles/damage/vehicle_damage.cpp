/*
 * Turns impacts reported by the car's physics into dents, bent wheels and lost wheels, and undoes
 * them. Enabling records the rest shapes in lists that run parallel to meshes, colliders and
 * nodes, and all later work pairs them by index. OnImpact carries the hit into world space, and
 * each part converts it to its own. Repair only sets a flag; Update then moves the parts back a
 * little per frame until RestoreAll finishes the job.
 */
#include "game/vehicles/damage/vehicle_damage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/virtual_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/common/replay_control.h"
#include "game/race/race_manager.h"
#include "game/shell/ombrel_games_prefab_manager.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Dravo {

namespace {

// The reported impact velocity becomes a dent of this many metres per m/s.
constexpr float kDentPerSpeed = 0.02f;
// Wheels take half the dent.
constexpr float kWheelShare = 0.5f;
// A thrown wheel leaves faster than the car.
constexpr float kLooseWheelSpeedUp = 1.5f;
// A wheel turns back ten degrees while it moves back ten centimetres.
constexpr float kRepairDegreesPerMetre = 100;

bool IsFrontWheel(const eng::Transform& node) {
    const std::string& name = node.GetEntity().Name();
    return name == "WheelLF" || name == "WheelRF";
}

// Brings an angle into the half turn either side of zero, so 350 becomes -10.
float Signed180(float degrees) {
    return eng::Mathf::DeltaAngle(0, degrees);
}

Vrek::RaceManager* Race() {
    return Vrek::RaceManager::instance.Get();
}

}  // namespace

void VehicleDamage::OnEnable() {
    m_vehicle = GetComponent<VehicleController>();
    if (VehicleController* car = m_vehicle.Get()) {
        car->processContacts = true;
        // Removed in OnDisable, which always comes before this component goes; a plain pointer
        // keeps the listener small enough that an impact allocates nothing.
        runtime_.listener =
            car->AddImpactListener([this](const VehicleImpact& impact) { OnImpact(impact); });
    }
    // Whatever shape the car has now becomes its rest shape. OnDisable restores before it ends, so
    // switching the component off and on does not record a dent as rest.
    TakeRestShapes();
    m_repairing = false;
}

void VehicleDamage::OnDisable() {
    if (VehicleController* car = m_vehicle.Get()) car->RemoveImpactListener(runtime_.listener);
    runtime_.listener = 0;
    RestoreAll();
    m_repairing = false;
}

void VehicleDamage::Start() {
    ApplyWheelDamageOption();
}

// The derby branch multiplies the current fields, so a second call would scale them twice; the
// other branch sets fixed values.
void VehicleDamage::ApplyWheelDamageOption() {
    whlDamageLevel =
        eng::PlayerPrefs::GetInt(game::keys::kWheelDamage, game::keys::kDefaultWheelDamage);
    const Vrek::RaceManager* race = Race();
    if (race != nullptr && race->isDemoDerby) {
        ApplyDerbyLevel();
    } else {
        ApplySuperstockLevel();
    }
}

void VehicleDamage::ApplySuperstockLevel() {
    struct Level {
        float damage, removal, radius, rotation;
    };
    constexpr Level kLevels[] = {
        {0.25f, 0.35f, 0.4f, 10}, {0.23f, 0.30f, 1.2f, 35}, {0.23f, 0.28f, 1.6f, 45}};
    // An option outside the table leaves the car's own values in place.
    if (whlDamageLevel < 0 || whlDamageLevel > 2) return;
    const Level& l = kLevels[whlDamageLevel];
    wheelDamageThreshold = l.damage;
    wheelRemovalThreshold = l.removal;
    nodeDamageRadius = l.radius;
    maxNodeRotation = l.rotation;
}

// A derby scales the car's own values; at 0 (or missing) it keeps them.
void VehicleDamage::ApplyDerbyLevel() {
    struct Scale {
        float thresholds, radius, rotation;
    };
    constexpr Scale kDerby[] = {{0.92f, 1.5f, 45}, {0.85f, 1.75f, 85}};
    if (whlDamageLevel != 1 && whlDamageLevel != 2) return;
    // Level 1 is the first row. At level 2 a bend threshold of 0.25 becomes 0.2125 and a node
    // radius of 0.5 becomes 0.875, while the rotation limit is replaced, not scaled.
    const Scale& s = kDerby[whlDamageLevel - 1];
    wheelDamageThreshold *= s.thresholds;
    wheelRemovalThreshold *= s.thresholds;
    nodeDamageRadius *= s.radius;
    maxNodeRotation = s.rotation;
}

void VehicleDamage::TakeRestShapes() {
    Runtime& r = runtime_;
    r.m_originalMeshes.clear();
    r.restNormals.clear();
    for (const auto& handle : meshes) {
        eng::MeshFilter* filter = handle.Get();
        if (filter == nullptr) {
            // An empty entry keeps the later indices in line with meshes.
            r.m_originalMeshes.emplace_back();
            r.restNormals.emplace_back();
            continue;
        }
        // The car's own copy, so a dent shows on this car only.
        eng::Mesh& mesh = filter->GetMesh();
        mesh.MarkDynamic();
        // RefreshNormals does nothing unless there is one normal per vertex, and the rest normals
        // stored below are needed for the restore.
        if (mesh.Normals().empty()) mesh.RecalculateNormals();
        r.m_originalMeshes.emplace_back(mesh.Vertices(), mesh.Indices());
        r.restNormals.push_back(mesh.Normals());
    }
    r.m_originalColliders.clear();
    for (const auto& handle : colliders) {
        const eng::MeshCollider* collider = handle.Get();
        const auto& shared = collider != nullptr ? collider->SharedMesh() : nullptr;
        // No triangles are passed, as collision shapes keep no normals. A missing collider or
        // shape gets an empty entry to hold its index.
        r.m_originalColliders.emplace_back(shared ? std::span<const eng::Vec3>(shared->vertices)
                                                  : std::span<const eng::Vec3>());
    }
    r.m_originalNodePositions.clear();
    r.m_originalNodeRotations.clear();
    for (const auto& handle : nodes) {
        const eng::Transform* node = handle.Get();
        r.m_originalNodePositions.push_back(node != nullptr ? node->LocalPosition() : eng::Vec3{});
        r.m_originalNodeRotations.push_back(node != nullptr ? node->LocalRotation()
                                                            : eng::Quat::Identity());
    }
}

// Null for an empty node as well as for one without a wheel; callers skip both.
VehicleWheel* VehicleDamage::WheelAt(size_t index) const {
    const eng::Transform* node = nodes[index].Get();
    return node != nullptr ? node->GetEntity().GetComponent<VehicleWheel>() : nullptr;
}

// Undoes what KnockOff switched off: the wheel component and its visual.
void VehicleDamage::SwitchWheelOn(VehicleWheel& wheel) const {
    wheel.SetEnabled(true);
    if (eng::Transform* visual = wheel.visual.Get()) visual->GetEntity().SetActive(true);
}

// Puts everything back in one go. Each loop stops at the shorter of its two lists, so a list that
// grew after the rest shapes were taken is not read past its record.
void VehicleDamage::RestoreAll() {
    Runtime& r = runtime_;
    for (size_t i = 0; i < meshes.size() && i < r.m_originalMeshes.size(); ++i) {
        eng::MeshFilter* filter = meshes[i].Get();
        const std::vector<eng::Vec3>& rest = r.m_originalMeshes[i].Rest();
        // A mesh still at rest is left alone, which spares setting its data again.
        if (filter == nullptr || filter->GetMesh().Vertices() == rest) continue;
        r.m_originalMeshes[i].Reset();
        eng::Mesh& mesh = filter->GetMesh();
        mesh.SetVertices(rest);
        // The recorded normals return, not recalculated ones, which could differ from those the
        // mesh came with.
        mesh.SetNormals(r.restNormals[i]);
    }
    for (size_t i = 0; i < colliders.size() && i < r.m_originalColliders.size(); ++i) {
        eng::MeshCollider* collider = colliders[i].Get();
        const auto& shared = collider != nullptr ? collider->SharedMesh() : nullptr;
        if (!shared || shared->vertices == r.m_originalColliders[i].Rest()) continue;
        // The current shape is shared, so the rest vertices go into a copy and the collider is
        // handed that.
        auto restored = std::make_shared<eng::CollisionMesh>(*shared);
        restored->vertices = r.m_originalColliders[i].Rest();
        r.m_originalColliders[i].Reset();
        collider->SetMesh(std::move(restored));
    }
    for (size_t i = 0; i < nodes.size() && i < r.m_originalNodePositions.size(); ++i) {
        eng::Transform* node = nodes[i].Get();
        if (node == nullptr) continue;
        node->SetLocalPosition(r.m_originalNodePositions[i]);
        node->SetLocalRotation(r.m_originalNodeRotations[i]);
        if (VehicleWheel* wheel = WheelAt(i)) SwitchWheelOn(*wheel);
    }
}

DentShape VehicleDamage::Shape() const {
    return {damageRadius, maxDisplacement, maxVertexFracture};
}

void VehicleDamage::OnImpact(const VehicleImpact& impact) {
    // An impact at exactly the minimum speed does nothing.
    if (impact.velocity.Magnitude() <= minVelocity) return;
    const eng::Transform& car = GetTransform();
    // With a multiplier of 1, a 20 m/s impact gives a dent of 0.4 m at its centre.
    const eng::Vec3 local = impact.velocity * (multiplier * kDentPerSpeed);
    const eng::Vec3 velocity = car.TransformDirection(local);
    const eng::Vec3 point = car.TransformPoint(impact.point);
    DentMeshes(point, velocity);
    DentColliders(point, velocity);
    // Whether a wheel bends or comes off goes by the hit across the car, whichever way the car
    // faces on the track.
    const float sideways = std::fabs(local.x * kWheelShare);
    for (size_t i = 0; i < nodes.size(); ++i)
        DamageWheel(i, point, velocity * kWheelShare, sideways);
}

void VehicleDamage::DentMeshes(eng::Vec3 point, eng::Vec3 velocity) {
    Runtime& r = runtime_;
    const DentShape shape = Shape();
    for (size_t i = 0; i < meshes.size() && i < r.m_originalMeshes.size(); ++i) {
        eng::MeshFilter* filter = meshes[i].Get();
        if (filter == nullptr) continue;
        eng::Mesh& mesh = filter->GetMesh();
        const eng::Transform& t = filter->GetTransform();
        const eng::Vec3 p = t.InverseTransformPoint(point);
        // Nothing of this mesh can be within reach.
        const eng::Bounds bounds = mesh.GetBounds();
        // Clamping the hit to the box gives the box's nearest point, or the hit itself when it
        // lies inside. If that is a radius or more away, Dent would move nothing, as its own test
        // is strict too.
        const eng::Vec3 nearest = eng::Vec3::Max(bounds.Min(), eng::Vec3::Min(p, bounds.Max()));
        if (eng::Vec3::Distance(nearest, p) >= shape.radius) continue;
        DentMesh& dents = r.m_originalMeshes[i];
        if (!dents.Dent(mesh.EditVertices(), p, t.InverseTransformDirection(velocity), shape))
            continue;
        // Uses the list of moved vertices Dent has just left, so nothing may dent this mesh in
        // between.
        dents.RefreshNormals(mesh.Vertices(), mesh.EditNormals());
        // The next impact's reach test reads these bounds; stale ones could skip a part that was
        // pushed outwards.
        mesh.RecalculateBounds();
    }
}

void VehicleDamage::DentColliders(eng::Vec3 point, eng::Vec3 velocity) {
    Runtime& r = runtime_;
    for (size_t i = 0; i < colliders.size() && i < r.m_originalColliders.size(); ++i) {
        eng::MeshCollider* collider = colliders[i].Get();
        const auto& shared = collider != nullptr ? collider->SharedMesh() : nullptr;
        if (!shared) continue;
        const eng::Transform& t = collider->GetTransform();
        // Dents a copy, which is simply dropped when no vertex was in reach.
        auto dented = std::make_shared<eng::CollisionMesh>(*shared);
        if (!r.m_originalColliders[i].Dent(dented->vertices, t.InverseTransformPoint(point),
                                           t.InverseTransformDirection(velocity), Shape()))
            continue;
        // A new shape moves the body's default centre; the car keeps its own.
        eng::Rigidbody* body = collider->GetComponentInParent<eng::Rigidbody>();
        // Has to be read before SetMesh, which would already have moved it.
        const eng::Vec3 centre = body != nullptr ? body->CentreOfMass() : eng::Vec3{};
        collider->SetMesh(std::move(dented));
        if (body != nullptr) body->SetCentreOfMass(centre);
    }
}

void VehicleDamage::DamageWheel(size_t index, eng::Vec3 point, eng::Vec3 halfVelocity,
                                float sideways) {
    VehicleWheel* wheel = WheelAt(index);
    if (wheel == nullptr) return;
    // Bending comes first, so the removal test below measures from where the bend left the wheel.
    // Both need an enabled wheel: one that is off cannot be thrown a second time.
    if (wheel->IsEnabled() && sideways > wheelDamageThreshold)
        BendWheel(index, point, halfVelocity);
    const eng::Transform& node = wheel->GetTransform();
    if (IsFrontWheel(node) && sideways >= wheelRemovalThreshold &&
        eng::Vec3::Distance(node.Position(), point) <= nodeDamageRadius && wheel->IsEnabled())
        KnockOff(*wheel);
}

void VehicleDamage::BendWheel(size_t index, eng::Vec3 point, eng::Vec3 halfVelocity) {
    // DamageWheel has already found a wheel on this node, so the handle is not empty.
    eng::Transform& node = *nodes[index];
    const float d = eng::Vec3::Distance(node.Position(), point);
    // Falls from 1 at the hit to 0 at the damage radius: with a radius of 1, a wheel 0.4 away gets
    // 0.6.
    const float f = (damageRadius - d) / damageRadius;
    if (d < damageRadius) {
        const eng::Transform* parent = node.Parent();
        // The local position is in the parent's space, so the world push is turned into that
        // first.
        const eng::Vec3 push =
            parent != nullptr ? parent->InverseTransformDirection(halfVelocity) : halfVelocity;
        const eng::Vec3 rest = runtime_.m_originalNodePositions[index];
        eng::Vec3 to =
            node.LocalPosition() + push * f + eng::Random::OnUnitSphere() * maxVertexFracture;
        // As with the meshes, the limit counts from rest, so further hits cannot carry the wheel
        // beyond it.
        if (eng::Vec3::Distance(to, rest) > maxDisplacement)
            to = rest + (to - rest).Normalized() * maxDisplacement;
        node.SetLocalPosition(to);
    }
    if (d < nodeDamageRadius) {
        // The random direction shares the turn out over the three axes: a rate of 10 and a share
        // of 0.6 give at most 6 degrees on one axis. The clamp limits what a single hit adds.
        const eng::Vec3 turn = eng::Random::OnUnitSphere() * (f * nodeRotationRate);
        const auto change = [this](float degrees) {
            return eng::Mathf::Clamp(degrees, -maxNodeRotation, maxNodeRotation);
        };
        const eng::Vec3 euler = node.LocalEulerAngles();
        // Signed angles keep a small negative turn small: 350 plus 4 is stored as -6.
        node.SetLocalEulerAngles({Signed180(euler.x) + change(turn.x),
                                  Signed180(euler.y) + change(turn.y),
                                  Signed180(euler.z) + change(turn.z)});
    }
}

// The car's own wheel is always switched off; the loose one is an extra that needs a prefab.
// Having no race counts as not being in a replay.
void VehicleDamage::KnockOff(VehicleWheel& wheel) {
    const Vrek::RaceManager* race = Race();
    // A replay shows the wheel it recorded.
    if (race == nullptr || race->_raceState != Vrek::RaceState::Replay) {
        const OmbrelGamesPrefabManager* prefabs = OmbrelGamesPrefabManager::instance.Get();
        const eng::Entity* prefab = prefabs != nullptr ? prefabs->wheelPrefab.Get() : nullptr;
        if (prefab != nullptr) {
            const eng::Transform& at = wheel.GetTransform();
            eng::Entity& loose = eng::Instantiate(*prefab, at.Position(), at.Rotation());
            const VehicleController* car = m_vehicle.Get();
            const eng::Rigidbody* carBody = car != nullptr ? car->Body() : nullptr;
            // Without a body on both the loose wheel and the car no speed is set. A car at 20 m/s
            // throws the wheel at 30.
            if (auto* body = loose.GetComponent<eng::Rigidbody>(); body != nullptr && carBody)
                body->SetVelocity(carBody->Velocity() * kLooseWheelSpeedUp);
            auto* replay =
                race != nullptr ? race->GetComponent<Vrek::ReplayRecorderControl>() : nullptr;
            if (replay != nullptr) replay->AddBrokenWheelsToReplay(loose);
        }
    }
    // The disabled state is what marks the wheel as lost for DamageWheel, until a repair or
    // restore switches it on.
    wheel.SetEnabled(false);
    if (eng::Transform* visual = wheel.visual.Get()) visual->GetEntity().SetActive(false);
    eng::Log::Info(kWheelRemoved);
}

void VehicleDamage::Repair() {
    m_repairing = true;
}

void VehicleDamage::Update() {
    // Checked before the step, so a repair starts in the frame the key goes down.
    if (enableRepairKey && eng::VirtualInput::GetKeyDown(repairKey)) Repair();
    if (m_repairing) RepairStep(eng::Time::DeltaTime());
}

void VehicleDamage::RepairStep(float dt) {
    Runtime& r = runtime_;
    // At the default rate, a 0.02 s frame moves parts 0.002 m, and a full 0.5 m dent takes about
    // five seconds.
    const float step = vertexRepairRate * dt;
    bool done = true;
    for (size_t i = 0; i < meshes.size() && i < r.m_originalMeshes.size(); ++i) {
        eng::MeshFilter* filter = meshes[i].Get();
        if (filter == nullptr) continue;
        eng::Mesh& mesh = filter->GetMesh();
        // Skips meshes already back at rest, which saves working out their normals each frame.
        if (mesh.Vertices() == r.m_originalMeshes[i].Rest()) continue;
        // The call stands left of the && so that this mesh still moves when an earlier one is
        // unfinished.
        done = r.m_originalMeshes[i].Repair(mesh.EditVertices(), step, kRepairTolerance) && done;
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
    }
    // A step of 0.002 m turns a wheel by 0.2 degrees.
    const float turn = step * kRepairDegreesPerMetre;
    for (size_t i = 0; i < nodes.size() && i < r.m_originalNodePositions.size(); ++i) {
        eng::Transform* node = nodes[i].Get();
        if (node == nullptr) continue;
        // A lost wheel shows again from the first step, then slides back from where it was bent
        // to.
        if (VehicleWheel* wheel = WheelAt(i)) SwitchWheelOn(*wheel);
        const eng::Vec3 position =
            eng::Vec3::MoveTowards(node->LocalPosition(), r.m_originalNodePositions[i], step);
        const eng::Quat rotation =
            eng::Quat::RotateTowards(node->LocalRotation(), r.m_originalNodeRotations[i], turn);
        node->SetLocalPosition(position);
        node->SetLocalRotation(rotation);
        done = done &&
               eng::Vec3::Distance(position, r.m_originalNodePositions[i]) <= kRepairTolerance &&
               eng::Quat::Angle(rotation, r.m_originalNodeRotations[i]) <= kRepairTolerance;
    }
    if (!done) return;
    m_repairing = false;
    // Closes the last gap within the tolerance, brings back the recorded normals, and resets the
    // collision shapes, which the steps above leave dented until now.
    RestoreAll();
}

}  // namespace Dravo
