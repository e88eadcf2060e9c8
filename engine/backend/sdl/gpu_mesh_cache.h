#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/mesh.h"

namespace eng {

// One mesh on the GPU: position, normal, uv and colour interleaved, and its indices.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;
    uint64_t version = 0;
    Handle<Mesh> mesh;
};

// Meshes uploaded once and again only when their version changed; buffers of meshes that died are
// freed by Collect.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    const GpuMesh& Get(const Mesh& mesh);
    void Collect();

    // How many uploads (first or after an edit) have been made, for tests and benchmarks.
    int Uploads() const { return uploads_; }

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh);

    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::vector<float> staging_;
    int uploads_ = 0;
};

}  // namespace eng
