/*
 * Keeps a vertex array and two buffers for each mesh, keyed by instance id, and uploads only when
 * a mesh is new or its version has changed. Get creates the GL objects and records their layout
 * once; Upload packs the attributes into a reused staging vector and fills the buffers. Collect
 * releases the entries whose mesh is gone. All of this, the destructor included, needs the GL
 * context to be current.
 */
#include "engine/backend/sdl/gpu_mesh_cache.h"

#include <cstddef>
#include <iterator>

namespace eng {

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
// 12 floats of 4 bytes make 48 bytes from one vertex to the next.
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

// An empty normal, uv or colour array gets a default for every vertex. One that is not empty must
// be at least as long as the vertex array, since it is indexed unchecked.
void Interleave(const Mesh& mesh, std::vector<float>& out) {
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& uv = mesh.Uvs();
    const auto& c = mesh.Colors();
    out.resize(v.size() * kFloatsPerVertex);
    float* dst = out.data();
    for (size_t i = 0; i < v.size(); ++i) {
        const Vec3 normal = n.empty() ? Vec3{0, 1, 0} : n[i];
        const Vec2 texcoord = uv.empty() ? Vec2{0, 0} : uv[i];
        const Color colour = c.empty() ? Color::White() : c[i];
        const float vertex[kFloatsPerVertex] = {v[i].x,   v[i].y,   v[i].z,     normal.x,
                                                normal.y, normal.z, texcoord.x, texcoord.y,
                                                colour.r, colour.g, colour.b,   colour.a};
        dst = std::copy(std::begin(vertex), std::end(vertex), dst);
    }
}

// Writes into the bound vertex array and refers to the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound first. The offsets come to 0, 12, 24 and 32 bytes and must follow the order in
// which Interleave writes.
void DescribeLayout() {
    const GLint sizes[] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[attribute]);
    }
}

// Rewrites a buffer in place when the data fits, so an edited mesh of the same size reuses it.
void Fill(GLenum target, size_t bytes, const void* data, size_t& capacity, bool dynamic) {
    // The capacity test sends the first fill to glBufferData even when there are no bytes. Smaller
    // data leaves old bytes at the end, which is why the index count is stored separately.
    if (bytes <= capacity && capacity > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        return;
    }
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data,
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    capacity = bytes;
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [id, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
    }
}

const GpuMesh& GpuMeshCache::Get(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(mesh.InstanceId());
    GpuMesh& gpu = it->second;
    if (fresh) {
        gpu.mesh = &mesh;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The element buffer binding is part of the vertex array's state, so it has to be made
        // while the array is bound. Upload then gets it back by binding the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        DescribeLayout();
        glBindVertexArray(0);
    }
    // A new entry is uploaded whatever its version says, as its initial value could equal the
    // mesh's.
    if (fresh || gpu.version != mesh.Version()) Upload(gpu, mesh);
    return gpu;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    Interleave(mesh, staging_);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    Fill(GL_ARRAY_BUFFER, staging_.size() * sizeof(float), staging_.data(), gpu.vertexCapacity,
         mesh.IsDynamic());
    const auto& indices = mesh.Indices();
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
         gpu.indexCapacity, mesh.IsDynamic());
    // Unbinding keeps later element buffer binds from changing this mesh's array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = mesh.Version();
    ++uploads_;
}

void GpuMeshCache::Collect() {
    std::erase_if(meshes_, [](auto& entry) {
        const GpuMesh& gpu = entry.second;
        // The handle tests false once the mesh is gone; the GL objects are then deleted before the
        // entry holding their names is erased.
        if (gpu.mesh) return false;
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        return true;
    });
}

}  // namespace eng
