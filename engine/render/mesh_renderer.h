#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

// Draws the mesh of the entity's MeshFilter with one material per sub-mesh slot (slot 0 for a
// plain mesh). Shared materials are assets: an edit through SharedMaterial shows on every renderer
// that uses it. GetMaterial/GetMaterials give this renderer its own copies (made on first access
// from the shared ones, owned by the renderer); edits to them show only here. Assigning a shared
// material to a slot drops that slot's own copy. Enabled, active renderers on a layer in a
// camera's culling mask are drawn by that camera.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Handle<Material> material);

    void OnEnable() override;
    void OnDisable() override;

    Material* SharedMaterial() const;
    void SetSharedMaterial(Handle<Material> material);
    // Slot by slot; an own copy of a slot reads as that slot's material.
    std::span<const Handle<Material>> SharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<Handle<Material>> materials);
    int MaterialCount() const { return static_cast<int>(slots_.size()); }

    // This renderer's own copy of slot 0 (or of every slot). With no material at all, an own
    // default material is made.
    Material& GetMaterial();
    std::vector<Material*> GetMaterials();

    // The mesh of the MeshFilter on the same entity (its own copy when it has one), or null.
    const Mesh* DrawnMesh() const;
    // The mesh bounds in world space (the box around the transformed local box).
    Bounds WorldBounds() const;

    // Enabled renderers on active entities, in the order they were enabled.
    static std::span<const Handle<MeshRenderer>> Enabled();

private:
    void EnsureOwn(size_t slot);

    // Parallel to slots_; null where shared. A copy gets copies of its own, so the two never
    // share edits; declared first, so the slots copied after point at the copies.
    std::vector<Owned<Material>> own_;
    std::vector<Handle<Material>> slots_;
};

}  // namespace eng
