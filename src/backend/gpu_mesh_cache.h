#pragma once
// GPU copies of the scene's meshes, keyed by mesh id and refreshed when the mesh's version moves
// (the pipe's bulge and the tree's stretch rewrite theirs every frame). Copies not drawn for a few
// seconds are dropped, so meshes that died do not pile up on the GPU.
#include <compare>
#include <cstdint>
#include <vector>

#include "backend/gl.h"
#include "platform/vector.h"

namespace mf {

class Mesh;

struct GpuMesh {
    uint64_t meshId = 0;
    uint64_t version = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    long lastUsedFrame = 0;
};

class GpuMeshCache {
public:
    // Attribute slots the mesh shaders declare with layout qualifiers.
    enum Attribute : GLuint { kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kHullNormal = 4 };

    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    ~GpuMeshCache();

    // The GPU copy of `mesh`, uploaded now if it is new or changed. Null for an empty mesh.
    const GpuMesh* Prepare(const Mesh& mesh, long frame);
    void DropUnused(long frame, long keepFrames);
    size_t Size() const { return entries_.size(); }
    // Every byte sent to the GPU so far.
    size_t UploadedBytes() const { return uploadedBytes_; }

    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Color color;
        Vector2 uv;
        Vector3 hullNormal;  // averaged over every vertex at this position: a crack-free outline
    };

private:
    struct Corner {
        long x, y, z;
        auto operator<=>(const Corner&) const = default;
    };
    GpuMesh& Find(uint64_t meshId);
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void BuildVertices(const Mesh& mesh);
    void AverageNormalsAtSharedPositions();
    static void Release(GpuMesh& gpu);

    std::vector<GpuMesh> entries_;
    size_t uploadedBytes_ = 0;
    // Scratch reused across uploads so a mesh rewritten every frame costs no allocation.
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> order_;
    std::vector<Corner> corners_;
};

// A new vertex array over new vertex and index buffers, laid out as GpuMeshCache::Vertex; no
// vertex array is left bound. Every buffer of 3D vertices is made this way, so the shaders'
// attribute slots are described in one place.
void CreateVertexArray(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer);
// Frees what CreateVertexArray made (names still zero are skipped) and zeroes the names.
void DeleteVertexArray(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer);

}  // namespace mf
