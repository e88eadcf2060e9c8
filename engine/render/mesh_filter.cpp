/*
 * Switches a filter between the shared mesh and its own copy, which is made once and reused until
 * SetSharedMesh drops it.
 */
#include "engine/render/mesh_filter.h"

namespace eng {

void MeshFilter::SetSharedMesh(Handle<Mesh> mesh) {
    shared_ = mesh;
    own_.reset();
}

Mesh& MeshFilter::GetMesh() {
    if (own_ == nullptr) {
        const Mesh* shared = shared_.Get();
        own_ = shared != nullptr ? std::make_unique<Mesh>(*shared) : std::make_unique<Mesh>();
        if (shared != nullptr) own_->SetName(shared->Name() + " (Instance)");
    }
    return *own_;
}

}  // namespace eng
