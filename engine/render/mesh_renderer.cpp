/*
 * Tracks enabled renderers in a static list and manages their material slots. The lists own_ and
 * slots_ run in parallel: EnsureOwn fills a null own_ entry and points its slot at the copy, so
 * slots_ alone tells which material is in use. Mesh and world bounds are not cached but worked out
 * on each call from the entity's filter and transform.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/enabled_list.h"
#include "engine/render/mesh_filter.h"

namespace eng {
namespace {

EnabledList<MeshRenderer>& Registry() {
    static EnabledList<MeshRenderer> list;
    return list;
}

}  // namespace

MeshRenderer::MeshRenderer(Handle<Material> material) : own_(1), slots_{material} {}

void MeshRenderer::OnEnable() {
    Registry().Add(*this);
}
void MeshRenderer::OnDisable() {
    Registry().Remove(*this);
}

std::span<const Handle<MeshRenderer>> MeshRenderer::Enabled() {
    return Registry().Items();
}

Material* MeshRenderer::SharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front().Get();
}

void MeshRenderer::SetSharedMaterial(Handle<Material> material) {
    // Both lists grow together, so an index valid in one is valid in the other.
    if (slots_.empty()) {
        slots_.emplace_back();
        own_.emplace_back();
    }
    slots_.front() = material;
    own_.front().reset();
}

void MeshRenderer::SetSharedMaterials(std::vector<Handle<Material>> materials) {
    slots_ = std::move(materials);
    // Clearing first drops every own copy; resize alone would keep old copies beside the new
    // slots.
    own_.clear();
    own_.resize(slots_.size());
}

void MeshRenderer::EnsureOwn(size_t slot) {
    if (own_[slot] != nullptr) return;
    const Material* shared = slots_[slot].Get();
    own_[slot] = shared != nullptr ? std::make_unique<Material>(*shared)
                                   : std::make_unique<Material>("Default-Material");
    if (shared != nullptr) own_[slot]->SetName(shared->Name() + " (Instance)");
    // From here SharedMaterial returns the copy too, so edits through it stay with this renderer.
    slots_[slot] = own_[slot].get();
}

Material& MeshRenderer::GetMaterial() {
    if (slots_.empty()) {
        slots_.emplace_back();
        own_.emplace_back();
    }
    EnsureOwn(0);
    return *own_.front();
}

// With no slots this returns an empty list, whereas GetMaterial adds a slot and a default
// material.
std::vector<Material*> MeshRenderer::GetMaterials() {
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        EnsureOwn(i);
        out.push_back(own_[i].get());
    }
    return out;
}

const Mesh* MeshRenderer::DrawnMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter != nullptr ? filter->ShownMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    const Mat4 toWorld = GetTransform().LocalToWorldMatrix();
    // Without a mesh the result is a box of no size at the entity's position.
    if (mesh == nullptr) return {toWorld.MultiplyPoint3x4(Vec3::Zero()), Vec3::Zero()};
    const Bounds local = mesh->GetBounds();
    const Vec3 center = toWorld.MultiplyPoint3x4(local.center);
    Vec3 extents;
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 column{toWorld(0, axis), toWorld(1, axis), toWorld(2, axis)};
        const float e = local.extents[axis];
        // A column is where one local axis lands in the world; absolute values make each axis add
        // its full reach whatever its sign. Extents (1, 2, 3) turned 90 degrees about y become (3,
        // 2, 1).
        extents += Vec3{Mathf::Abs(column.x), Mathf::Abs(column.y), Mathf::Abs(column.z)} * e;
    }
    return {center, extents};
}

}  // namespace eng
