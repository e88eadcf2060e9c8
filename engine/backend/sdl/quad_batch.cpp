/*
 * Gathers quads in memory and draws them with one indexed call. Add appends vertices and indices,
 * and Flush uploads both, draws them and empties the batch. The caller sets program, texture and
 * blend state before Flush.
 */
#include "engine/backend/sdl/quad_batch.h"

#include <cstddef>

namespace eng {

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so it must be bound first; Flush relies on that to
    // reach the index buffer by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

void QuadBatch::Add(const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax, Color color) {
    const auto first = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({corners[0], {uvMin.x, uvMin.y}, color});
    vertices_.push_back({corners[1], {uvMax.x, uvMin.y}, color});
    vertices_.push_back({corners[2], {uvMax.x, uvMax.y}, color});
    vertices_.push_back({corners[3], {uvMin.x, uvMax.y}, color});
    // Two triangles share the diagonal from corner 0 to corner 2. For the second quad first is 4,
    // which gives 4, 5, 6 and 4, 6, 7.
    for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(first + i);
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t vertexBytes = vertices_.size() * sizeof(Vertex);
    // Twice the needed size is allocated, so a slowly growing batch does not reallocate at each
    // flush. One quad has 6 indices, 24 bytes, and reserves 48 in the index buffer.
    if (vertexBytes > vertexCapacity_) {
        vertexCapacity_ = vertexBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
    const size_t indexBytes = indices_.size() * sizeof(uint32_t);
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    indices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
