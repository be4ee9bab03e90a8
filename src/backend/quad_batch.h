#pragma once
// Quads built on the CPU each frame (sprites, billboard particles, HUD rectangles and glyphs),
// streamed to the GPU and drawn with the surface program. Storage is kept between frames, so a
// steady frame does not allocate. The n-th flush of a frame goes to the n-th buffer of the last
// frame, and what it held is sent again only when it changed: a frame that looks like the last
// one uploads nothing.
#include <vector>

#include "backend/gl.h"
#include "backend/gpu_mesh_cache.h"

namespace mf {

class QuadBatch {
public:
    QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    ~QuadBatch();

    // Corners in drawing order around the quad; uvs likewise.
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], Color color);
    // A convex fan around corners[0] (radial fills).
    void AddFan(const Vector3* points, const Vector2* uvs, int count, Color color);
    // Vertices and their indices, counted from the first of `vertices`, as another batch held them.
    void Append(const GpuMeshCache::Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
    bool IsEmpty() const { return indices_.empty(); }
    const std::vector<GpuMeshCache::Vertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    // Where each quad's or fan's indices begin; its vertices are its own, one run of them.
    const std::vector<uint32_t>& ShapeStarts() const { return shapeStarts_; }
    void Clear();
    // Uploads (when changed) and draws with whatever program and state are bound; then clears.
    // Returns triangles.
    size_t Flush();
    // The next flush is the frame's first again.
    void Rewind() { nextStream_ = 0; }
    // Every byte streamed to the GPU so far.
    size_t UploadedBytes() const { return uploadedBytes_; }

private:
    // One flush's buffers and the contents they hold.
    struct Stream {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;
        std::vector<GpuMeshCache::Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    uint32_t AddVertex(Vector3 position, Vector2 uv, Color color);
    Stream& NextStream();
    bool Holds(const Stream& stream) const;
    void Upload(Stream& stream);

    std::vector<Stream> streams_;
    size_t nextStream_ = 0;
    size_t uploadedBytes_ = 0;
    std::vector<GpuMeshCache::Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<uint32_t> shapeStarts_;
};

}  // namespace mf
