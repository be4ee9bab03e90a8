#include "backend/quad_batch.h"

namespace mf {
namespace {

// Grows the buffer to the storage's whole capacity when the contents outgrow it, so a batch
// that keeps its size reallocates nothing; then writes the contents at the start.
template <class Element>
void StreamBuffer(GLenum target, const std::vector<Element>& elements, size_t& capacity) {
    if (elements.size() > capacity) {
        capacity = elements.capacity();
        glBufferData(target, static_cast<GLsizeiptr>(capacity * sizeof(Element)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(elements.size() * sizeof(Element)), elements.data());
}

}  // namespace

QuadBatch::QuadBatch() {
    CreateVertexArray(vertexArray_, vertexBuffer_, indexBuffer_);
    vertices_.reserve(1024);
    indices_.reserve(1536);
    shapeStarts_.reserve(256);
}

QuadBatch::~QuadBatch() { DeleteVertexArray(vertexArray_, vertexBuffer_, indexBuffer_); }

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
    shapeStarts_.push_back(static_cast<uint32_t>(indices_.size()));
    const uint32_t a = AddVertex(corners[0], uvs[0], color);
    const uint32_t b = AddVertex(corners[1], uvs[1], color);
    const uint32_t c = AddVertex(corners[2], uvs[2], color);
    const uint32_t d = AddVertex(corners[3], uvs[3], color);
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::AddFan(const Vector3* points, const Vector2* uvs, int count, Color color) {
    if (count < 3) return;
    shapeStarts_.push_back(static_cast<uint32_t>(indices_.size()));
    const uint32_t first = AddVertex(points[0], uvs[0], color);
    for (int i = 1; i < count; ++i) AddVertex(points[i], uvs[i], color);
    for (int i = 1; i + 1 < count; ++i)
        indices_.insert(indices_.end(),
                        {first, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1)});
}

void QuadBatch::Append(const GpuMeshCache::Vertex* vertices, size_t vertexCount, const uint32_t* indices,
                       size_t indexCount) {
    const auto first = static_cast<uint32_t>(vertices_.size());
    shapeStarts_.push_back(static_cast<uint32_t>(indices_.size()));
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(first + indices[i]);
}

void QuadBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    shapeStarts_.clear();
}

size_t QuadBatch::Flush() {
    if (indices_.empty()) return 0;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    StreamBuffer(GL_ARRAY_BUFFER, vertices_, vertexCapacity_);
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_, indexCapacity_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    const size_t triangles = indices_.size() / 3;
    uploadedBytes_ += vertices_.size() * sizeof(GpuMeshCache::Vertex) + indices_.size() * sizeof(uint32_t);
    Clear();
    return triangles;
}

}  // namespace mf
