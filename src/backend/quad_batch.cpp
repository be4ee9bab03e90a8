/*
 * Gathers quads, fans and ready-made triangles in CPU arrays, then draws them all with one indexed
 * call. Shapes pile up until Flush, which picks the next stream, compares its remembered contents
 * with the new ones, uploads on a difference, draws and clears. Streams are matched by flush
 * order, so the uploads saved depend on Rewind being called each frame and on flushes coming in
 * the same order.
 */
#include "backend/quad_batch.h"

#include <cstring>

namespace mf {
namespace {

// Grows the buffer to the storage's whole capacity when the contents outgrow it, so a batch
// that keeps its size reallocates nothing; then writes the contents at the start.
template <class Element>
void StreamBuffer(GLenum target, const std::vector<Element>& elements, size_t& capacity) {
    // Capacity counts elements, not bytes. The constructor reserves 1024 vertices, so even a first
    // batch of 4 gets a buffer for at least 1024, and later batches up to that size only overwrite
    // its start.
    if (elements.size() > capacity) {
        capacity = elements.capacity();
        glBufferData(target, static_cast<GLsizeiptr>(capacity * sizeof(Element)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(elements.size() * sizeof(Element)), elements.data());
}

}  // namespace

QuadBatch::QuadBatch() {
    vertices_.reserve(1024);
    indices_.reserve(1536);
    shapeStarts_.reserve(256);
    streams_.reserve(128);
}

QuadBatch::~QuadBatch() {
    // The batch owns these GL objects, so the GL context must still be current when it is
    // destroyed.
    for (Stream& stream : streams_) DeleteVertexArray(stream.vertexArray, stream.vertexBuffer, stream.indexBuffer);
}

uint32_t QuadBatch::AddVertex(Vector3 position, Vector2 uv, Color color) {
    GpuMeshCache::Vertex v;
    v.position = position;
    // The same normal whichever way the shape faces; the surface shader reads it only when TOON is
    // on.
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
    // Two triangles sharing the diagonal from a to c. A second quad starts at vertex 4 and adds 4,
    // 5, 6, 4, 6, 7.
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::AddFan(const Vector3* points, const Vector2* uvs, int count, Color color) {
    // Returns before recording a shape start, so too few points leave no empty shape behind.
    if (count < 3) return;
    shapeStarts_.push_back(static_cast<uint32_t>(indices_.size()));
    const uint32_t first = AddVertex(points[0], uvs[0], color);
    for (int i = 1; i < count; ++i) AddVertex(points[i], uvs[i], color);
    // Makes count - 2 triangles: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4), counted from
    // first.
    for (int i = 1; i + 1 < count; ++i)
        indices_.insert(indices_.end(),
                        {first, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1)});
}

void QuadBatch::Append(const GpuMeshCache::Vertex* vertices, size_t vertexCount, const uint32_t* indices,
                       size_t indexCount) {
    // Taken before the insert, since it is the offset for the incoming indices: with 4 vertices
    // held, index 2 becomes 6. The source must not be this batch's own storage, which the insert
    // may move.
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

QuadBatch::Stream& QuadBatch::NextStream() {
    // Streams are added only when a frame flushes more often than any before it; afterwards they
    // are reused.
    if (nextStream_ == streams_.size()) {
        Stream& stream = streams_.emplace_back();
        CreateVertexArray(stream.vertexArray, stream.vertexBuffer, stream.indexBuffer);
    }
    return streams_[nextStream_++];
}

bool QuadBatch::Holds(const Stream& stream) const {
    // Sizes are compared first so that memcmp stays inside both arrays. The comparison is
    // bytewise, so 0.0 against -0.0 counts as a change and merely costs an upload.
    return stream.vertices.size() == vertices_.size() && stream.indices.size() == indices_.size() &&
           std::memcmp(stream.vertices.data(), vertices_.data(), vertices_.size() * sizeof(GpuMeshCache::Vertex)) ==
               0 &&
           std::memcmp(stream.indices.data(), indices_.data(), indices_.size() * sizeof(uint32_t)) == 0;
}

void QuadBatch::Upload(Stream& stream) {
    // The array buffer binding is not part of a vertex array's state, so it is set here. The index
    // buffer's binding is, so Flush must bind the stream's vertex array before calling this.
    glBindBuffer(GL_ARRAY_BUFFER, stream.vertexBuffer);
    StreamBuffer(GL_ARRAY_BUFFER, vertices_, stream.vertexCapacity);
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_, stream.indexCapacity);
    stream.vertices.assign(vertices_.begin(), vertices_.end());
    stream.indices.assign(indices_.begin(), indices_.end());
    uploadedBytes_ += vertices_.size() * sizeof(GpuMeshCache::Vertex) + indices_.size() * sizeof(uint32_t);
}

size_t QuadBatch::Flush() {
    if (indices_.empty()) return 0;
    Stream& stream = NextStream();
    glBindVertexArray(stream.vertexArray);
    if (!Holds(stream)) Upload(stream);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    // Unbinding keeps later index buffer bindings from altering this stream's vertex array.
    glBindVertexArray(0);
    const size_t triangles = indices_.size() / 3;
    Clear();
    return triangles;
}

}  // namespace mf
