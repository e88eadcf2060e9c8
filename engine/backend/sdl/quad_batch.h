#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace eng {

// World-space textured quads collected and drawn in one call per texture (particles, 3-D text).
// The buffers grow to the largest batch seen and are reused.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Corners in order: bottom-left, bottom-right, top-right, top-left, with their uvs.
    void Add(const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax, Color color);
    bool Empty() const { return vertices_.empty(); }
    // Draws what was added with the bound program and texture, then empties the batch.
    void Flush();

private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color color;
    };

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;
};

}  // namespace eng
