#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/render/mesh.h"

namespace eng {

// Holds the mesh an entity's MeshRenderer draws. Meshes are kept apart from the renderer so that
// code that edits geometry (dents, repairs) needs no rendering settings.
//  - SharedMesh: the mesh asset, shared with every other user; edits show everywhere.
//  - GetMesh: this filter's own copy, made from the shared mesh on first access (an empty mesh
//    when there is none) and owned by the filter; edits show only here.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(Handle<Mesh> mesh) : shared_(mesh) {}

    Mesh* SharedMesh() const { return shared_.Get(); }
    // Drops an owned copy: the filter shows `mesh` again.
    void SetSharedMesh(Handle<Mesh> mesh);
    Mesh& GetMesh();
    bool HasOwnMesh() const { return own_ != nullptr; }
    // What is drawn: the own copy when there is one, else the shared mesh (or null).
    const Mesh* ShownMesh() const { return own_ != nullptr ? own_.get() : shared_.Get(); }

private:
    Handle<Mesh> shared_;
    Owned<Mesh> own_;  // a copy gets its own copy, so the two never share edits
};

}  // namespace eng
