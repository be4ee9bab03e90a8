#pragma once
// Triangle geometry the renderer draws: per-vertex positions, normals, colours and uvs, and a
// triangle index list. Plain arrays so the renderer can upload them as they stand.
//
// Winding: Cross(b - a, c - a) points along the face's normal (outwards). In this left-handed
// world (x right, y up, z forward) that means a front face appears clockwise on screen.
//
// Every change bumps `Version()`; the renderer keeps its GPU copy under `Id()` and uploads again
// when the version has moved. Editing through the Edit* spans does not bump it on its own: call
// `MarkChanged()` when done (one bump per batch of edits, not per vertex).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bounds.h"
#include "platform/vector.h"

namespace mf {

struct Matrix4x4;

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    // A copy is a new mesh with the same geometry: its own id, version 1.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& Positions() const { return positions_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<Vector2>& Uvs() const { return uvs_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    size_t VertexCount() const { return positions_.size(); }
    size_t IndexCount() const { return indices_.size(); }
    size_t TriangleCount() const { return indices_.size() / 3; }
    bool IsEmpty() const { return indices_.empty(); }
    // Local-space box around every vertex; kept up to date by every change made through this class.
    const Bounds& GetBounds() const { return bounds_; }

    // Building. Clear keeps the arrays' capacity, so a mesh rebuilt every frame does not allocate
    // once it has reached its largest size.
    void Clear();
    void Reserve(size_t vertices, size_t indices);
    uint32_t AddVertex(Vector3 position, Vector3 normal, Color color, Vector2 uv = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // a-b-c-d around the quad, wound like a triangle (see the top of this file).
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Appends another mesh's geometry, its positions and normals carried by `transform`.
    void Append(const Mesh& other, const Matrix4x4& transform);
    void Append(const Mesh& other);
    // Copies the geometry only; this mesh keeps its id and name and bumps its version.
    void CopyGeometryFrom(const Mesh& other);

    // Editing in place. Call MarkChanged() afterwards.
    std::span<Vector3> EditPositions() { return positions_; }
    std::span<Vector3> EditNormals() { return normals_; }
    std::span<Color> EditColors() { return colors_; }
    std::span<Vector2> EditUvs() { return uvs_; }
    void SetAllColors(Color color);
    // Recomputes the bounds and bumps the version.
    void MarkChanged();
    // Normals from the triangles: a vertex shared by several faces gets their area-weighted
    // average, so meshes that share no vertices between faces stay flat-shaded.
    void RecalculateNormals();

    // A mesh is well formed when every array has one entry per vertex and every index is in range.
    bool IsWellFormed() const;

private:
    void Touch();

    uint64_t id_;
    uint64_t version_ = 1;
    std::string name_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    bool boundsEmpty_ = true;
};

}  // namespace mf
