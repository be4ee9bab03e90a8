#include "backend/quad_batch.h"

#include <cstddef>

namespace mf {

QuadBatch::QuadBatch() {
    using V = GpuMeshCache::Vertex;
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(V);
    glEnableVertexAttribArray(GpuMeshCache::kPosition);
    glVertexAttribPointer(GpuMeshCache::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(GpuMeshCache::kNormal);
    glVertexAttribPointer(GpuMeshCache::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, normal)));
    glEnableVertexAttribArray(GpuMeshCache::kColor);
    glVertexAttribPointer(GpuMeshCache::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, color)));
    glEnableVertexAttribArray(GpuMeshCache::kUv);
    glVertexAttribPointer(GpuMeshCache::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, uv)));
    glBindVertexArray(0);
    vertices_.reserve(1024);
    indices_.reserve(1536);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

uint32_t QuadBatch::AddVertex(Vector3 position, Vector2 uv, Color color) {
    GpuMeshCache::Vertex v;
    v.position = position;
    v.normal = Vector3::Back();
    v.color = color;
    v.uv = uv;
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void QuadBatch::AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], Color color) {
    const uint32_t a = AddVertex(corners[0], uvs[0], color);
    const uint32_t b = AddVertex(corners[1], uvs[1], color);
    const uint32_t c = AddVertex(corners[2], uvs[2], color);
    const uint32_t d = AddVertex(corners[3], uvs[3], color);
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::AddFan(const Vector3* points, const Vector2* uvs, int count, Color color) {
    if (count < 3) return;
    const uint32_t first = AddVertex(points[0], uvs[0], color);
    for (int i = 1; i < count; ++i) AddVertex(points[i], uvs[i], color);
    for (int i = 1; i + 1 < count; ++i)
        indices_.insert(indices_.end(), {first, first + static_cast<uint32_t>(i),
                                         first + static_cast<uint32_t>(i + 1)});
}

void QuadBatch::Clear() {
    vertices_.clear();
    indices_.clear();
}

size_t QuadBatch::Flush() {
    if (indices_.empty()) return 0;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(vertices_[0]));
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t));
    if (vertices_.size() > vertexCapacity_) {
        vertexCapacity_ = vertices_.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(vertices_[0])),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertices_.data());
    if (indices_.size() > indexCapacity_) {
        indexCapacity_ = indices_.capacity();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_ * sizeof(uint32_t)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    const size_t triangles = indices_.size() / 3;
    Clear();
    return triangles;
}

}  // namespace mf
