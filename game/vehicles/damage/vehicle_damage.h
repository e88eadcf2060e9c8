#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/input/key.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "game/common/car_repair_control.h"
#include "game/vehicles/damage/dent_mesh.h"
#include "game/vehicles/physics/vehicle_impact.h"

namespace Dravo {

class VehicleController;
class VehicleWheel;

// The car's damage: each impact the car's physics reports dents the body meshes (and any
// collision meshes) around the hit, bends and turns the wheels near it, and knocks a front wheel
// off when the hit is hard enough from the side, throwing a loose wheel onto the track. How easily
// wheels bend and come off follows the "WheelDamage" option and the race's class. A repair brings
// everything back to its rest shape over time; disabling the component restores it at once.
class VehicleDamage : public Vrek::CarRepairControl {
public:
    std::vector<eng::Handle<eng::MeshFilter>> meshes;
    std::vector<eng::Handle<eng::MeshCollider>> colliders;
    // The wheel transforms (each with its VehicleWheel); the front ones are "WheelLF", "WheelRF".
    std::vector<eng::Handle<eng::Transform>> nodes;
    float minVelocity = 1;
    float multiplier = 1;
    float damageRadius = 1;
    float maxDisplacement = 0.5f;
    float maxVertexFracture = 0.1f;
    float nodeDamageRadius = 0.5f;
    float maxNodeRotation = 14;
    float nodeRotationRate = 10;
    float vertexRepairRate = 0.1f;
    float wheelDamageThreshold = 0.25f;
    float wheelRemovalThreshold = 0.35f;
    bool enableRepairKey = true;
    eng::Key repairKey = eng::Key::R;
    eng::Handle<VehicleController> m_vehicle;
    int whlDamageLevel = 0;
    bool m_repairing = false;

    static constexpr const char* kWheelRemoved = "WHEEL REMOVED!!!!!";
    // Within this of rest (m, and degrees for the wheels' angles) a repair is done.
    static constexpr float kRepairTolerance = 0.002f;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The car's impact: point and velocity in the car's space.
    void OnImpact(const VehicleImpact& impact);
    void Repair() override;

private:
    struct Runtime {
        std::vector<DentMesh> m_originalMeshes;
        // The body meshes' normals at rest.
        std::vector<std::vector<eng::Vec3>> restNormals;
        std::vector<DentMesh> m_originalColliders;
        std::vector<eng::Vec3> m_originalNodePositions;
        std::vector<eng::Quat> m_originalNodeRotations;
        int listener = 0;
    };

    void ApplyWheelDamageOption();
    void ApplySuperstockLevel();
    void ApplyDerbyLevel();
    void TakeRestShapes();
    void RestoreAll();
    void DentMeshes(eng::Vec3 point, eng::Vec3 velocity);
    void DentColliders(eng::Vec3 point, eng::Vec3 velocity);
    void DamageWheel(size_t index, eng::Vec3 point, eng::Vec3 halfVelocity, float sideways);
    void BendWheel(size_t index, eng::Vec3 point, eng::Vec3 halfVelocity);
    void KnockOff(VehicleWheel& wheel);
    void SwitchWheelOn(VehicleWheel& wheel) const;
    VehicleWheel* WheelAt(size_t index) const;
    void RepairStep(float dt);
    DentShape Shape() const;

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Dravo
