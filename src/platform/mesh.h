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
//
// Building can wait: a mesh handed a recipe (BuildLater) makes its vertices the first time anyone
// reads or edits them, and answers its bounds from the recipe without making any, so the models of a
// run that never draws (headless, tests of the rules) are never built.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/bounds.h"
#include "platform/vector.h"

namespace mf {

struct Matrix4x4;
class Mesh;

// The box AddVertex grows around a mesh's vertices, one vertex at a time. Anything that measures a
// mesh without building it feeds the same positions in the same order through this, so it gets the
// very box the built mesh has, to the last bit.
struct GrowingBounds {
    Bounds box;
    bool empty = true;
    void Add(Vector3 position) {
        if (empty) {
            box = Bounds(position, Vector3::Zero());
            empty = false;
        } else {
            box.Encapsulate(position);
        }
    }
};

// Geometry a mesh builds when first read.
class MeshRecipe {
public:
    virtual ~MeshRecipe() = default;
    // Writes the geometry into `mesh`, as building it at once would have.
    virtual void BuildInto(Mesh& mesh) const = 0;
    // Calls `visit` with the position of every vertex BuildInto makes, in the order it makes them.
    virtual void VisitPositions(const std::function<void(Vector3)>& visit) const = 0;
    // The bounds of those positions, grown one vertex at a time. A recipe may measure more cheaply
    // than through VisitPositions, as long as it feeds the same positions in the same order.
    virtual GrowingBounds Measure() const;
};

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

    const std::vector<Vector3>& Positions() const { return Built().positions_; }
    const std::vector<Vector3>& Normals() const { return Built().normals_; }
    const std::vector<Color>& Colors() const { return Built().colors_; }
    const std::vector<Vector2>& Uvs() const { return Built().uvs_; }
    const std::vector<uint32_t>& Indices() const { return Built().indices_; }
    size_t VertexCount() const { return Built().positions_.size(); }
    size_t IndexCount() const { return Built().indices_.size(); }
    size_t TriangleCount() const { return Built().indices_.size() / 3; }
    bool IsEmpty() const { return Built().indices_.empty(); }
    // Local-space box around every vertex; kept up to date by every change made through this class.
    // A mesh still to be built measures it from its recipe, without building.
    const Bounds& GetBounds() const {
        if (recipe_ && !recipeBoundsKnown_) const_cast<Mesh*>(this)->MeasureRecipeBounds();
        return bounds_.box;
    }

    // Hands the mesh a recipe in place of its geometry, built on first read. Bumps the version.
    void BuildLater(std::shared_ptr<const MeshRecipe> recipe);
    bool HasPendingBuild() const { return recipe_ != nullptr; }

    // Building. Clear keeps the arrays' capacity, so a mesh rebuilt every frame does not allocate
    // once it has reached its largest size.
    void Clear();
    void Reserve(size_t vertices, size_t indices);
    uint32_t AddVertex(Vector3 position, Vector3 normal, Color color, Vector2 uv = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // a-b-c-d around the quad, wound like a triangle (see the top of this file).
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Appends another mesh's geometry, its positions and normals carried by `transform`. Onto an
    // empty mesh, the geometry of a mesh still to be built stays unbuilt until this one is read.
    void Append(const Mesh& other, const Matrix4x4& transform);
    void Append(const Mesh& other);
    // Copies the geometry only (a recipe still to be built is shared, not built); this mesh keeps
    // its id and name and bumps its version.
    void CopyGeometryFrom(const Mesh& other);

    // Editing in place. Call MarkChanged() afterwards.
    std::span<Vector3> EditPositions() { return Built().positions_; }
    std::span<Vector3> EditNormals() { return Built().normals_; }
    std::span<Color> EditColors() { return Built().colors_; }
    std::span<Vector2> EditUvs() { return Built().uvs_; }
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
    // Building a mesh from its recipe is a change of representation, not of what the mesh is, so
    // it happens behind const and leaves the version where it was.
    const Mesh& Built() const {
        if (recipe_) const_cast<Mesh*>(this)->BuildFromRecipe();
        return *this;
    }
    Mesh& Built() {
        if (recipe_) BuildFromRecipe();
        return *this;
    }
    void BuildFromRecipe();
    void MeasureRecipeBounds();

    uint64_t id_;
    uint64_t version_ = 1;
    std::string name_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
    GrowingBounds bounds_;
    std::shared_ptr<const MeshRecipe> recipe_;
    bool recipeBoundsKnown_ = false;
};

}  // namespace mf
