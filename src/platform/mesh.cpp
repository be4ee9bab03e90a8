/*
 * Builds, copies and edits triangle meshes whose geometry may still be waiting in a recipe. Code
 * that needs the arrays calls Built() first, which runs a waiting recipe; BuildLater, Clear and
 * CopyGeometryFrom replace the recipe without running it. Until then the arrays are empty and the
 * bounds come from measuring the recipe. Geometry changes end in Touch(), while running a recipe
 * puts the version back.
 */
#include "platform/mesh.h"

#include <atomic>

#include "platform/matrix4x4.h"

namespace mf {

namespace {
// Atomic, so meshes constructed on different threads still draw different ids.
std::atomic<uint64_t> nextMeshId{1};

// Another mesh's recipe, its positions and normals carried by a transform: what Append makes of it.
class PlacedRecipe final : public MeshRecipe {
public:
    PlacedRecipe(std::shared_ptr<const MeshRecipe> inner, const Matrix4x4& transform)
        : inner_(std::move(inner)), transform_(transform) {}

    void BuildInto(Mesh& mesh) const override {
        Mesh unplaced;
        inner_->BuildInto(unplaced);
        // Going through Append gives these vertices the same transform code as a mesh appended at
        // once.
        mesh.Append(unplaced, transform_);
    }
    void VisitPositions(const std::function<void(Vector3)>& visit) const override {
        // Has to be the point transform Append uses, or the measured bounds would differ from
        // those of the built mesh.
        inner_->VisitPositions([&](Vector3 p) { visit(transform_.MultiplyPoint3x4(p)); });
    }

private:
    std::shared_ptr<const MeshRecipe> inner_;
    Matrix4x4 transform_;
};

}  // namespace

GrowingBounds MeshRecipe::Measure() const {
    GrowingBounds measured;
    VisitPositions([&measured](Vector3 p) { measured.Add(p); });
    return measured;
}

Mesh::Mesh() : id_(nextMeshId++), name_("mesh") {}

Mesh::Mesh(std::string name) : id_(nextMeshId++), name_(std::move(name)) {}

// The recipe pointer is shared, so copying an unbuilt mesh builds nothing; each copy later fills
// its own arrays.
Mesh::Mesh(const Mesh& other)
    : id_(nextMeshId++),
      name_(other.name_),
      positions_(other.positions_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      bounds_(other.bounds_),
      recipe_(other.recipe_),
      recipeBoundsKnown_(other.recipeBoundsKnown_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        name_ = other.name_;
        CopyGeometryFrom(other);
    }
    return *this;
}

void Mesh::Touch() { ++version_; }

void Mesh::BuildLater(std::shared_ptr<const MeshRecipe> recipe) {
    // Must come before the recipe is stored, since Clear drops whatever recipe the mesh holds.
    Clear();
    recipe_ = std::move(recipe);
    // Clear has emptied the box, so a flag left true would make GetBounds return that empty box.
    recipeBoundsKnown_ = false;
}

void Mesh::BuildFromRecipe() {
    // Taken out first: the recipe writes through the building calls, which must not build it again.
    const std::shared_ptr<const MeshRecipe> recipe = std::move(recipe_);
    recipe_.reset();
    const uint64_t version = version_;
    // The bounds are not reset here: if they were measured earlier, AddVertex adds positions the
    // box already covers.
    recipe->BuildInto(*this);
    // Undoes the bumps made by the building calls, so a mere read does not cause another upload.
    version_ = version;
}

void Mesh::MeasureRecipeBounds() {
    bounds_ = recipe_->Measure();
    recipeBoundsKnown_ = true;
}

void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    indices_.clear();
    bounds_ = GrowingBounds();
    recipe_.reset();
    Touch();
}

// Both counts are totals, not extra room, which is why Append passes sums.
void Mesh::Reserve(size_t vertices, size_t indices) {
    Built();
    positions_.reserve(vertices);
    normals_.reserve(vertices);
    colors_.reserve(vertices);
    uvs_.reserve(vertices);
    indices_.reserve(indices);
}

uint32_t Mesh::AddVertex(Vector3 position, Vector3 normal, Color color, Vector2 uv) {
    Built();
    const auto index = static_cast<uint32_t>(positions_.size());
    positions_.push_back(position);
    normals_.push_back(normal);
    colors_.push_back(color);
    uvs_.push_back(uv);
    bounds_.Add(position);
    Touch();
    return index;
}

// Indices are not checked here; IsWellFormed reports those out of range.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    Built();
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    Touch();
}

void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Split along the a-c diagonal: corners 0, 1, 2, 3 become 0, 1, 2 and 0, 2, 3, both wound
    // alike.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Mesh::Append(const Mesh& other, const Matrix4x4& transform) {
    // Waiting is possible just for a mesh with nothing in it, as BuildLater wipes what is there.
    // Appending a second mesh therefore builds the first recipe.
    if (other.recipe_ && !recipe_ && positions_.empty() && indices_.empty()) {
        BuildLater(std::make_shared<PlacedRecipe>(other.recipe_, transform));
        return;
    }
    Built();
    other.Built();
    // Taken before any vertex is added, to shift the incoming indices: with 4 vertices present,
    // index 2 becomes 6.
    const auto base = static_cast<uint32_t>(positions_.size());
    Reserve(positions_.size() + other.VertexCount(), indices_.size() + other.IndexCount());
    for (size_t i = 0; i < other.VertexCount(); ++i)
        AddVertex(transform.MultiplyPoint3x4(other.positions_[i]),
                  transform.MultiplyVector(other.normals_[i]).Normalized(), other.colors_[i], other.uvs_[i]);
    for (uint32_t index : other.indices_) indices_.push_back(base + index);
    Touch();
}

void Mesh::Append(const Mesh& other) { Append(other, Matrix4x4::Identity()); }

void Mesh::CopyGeometryFrom(const Mesh& other) {
    // A vector must not be assigned from its own iterators.
    if (this == &other) return;
    // assign() reuses our storage when it is large enough.
    positions_.assign(other.positions_.begin(), other.positions_.end());
    normals_.assign(other.normals_.begin(), other.normals_.end());
    colors_.assign(other.colors_.begin(), other.colors_.end());
    uvs_.assign(other.uvs_.begin(), other.uvs_.end());
    indices_.assign(other.indices_.begin(), other.indices_.end());
    bounds_ = other.bounds_;
    recipe_ = other.recipe_;
    recipeBoundsKnown_ = other.recipeBoundsKnown_;
    Touch();
}

void Mesh::SetAllColors(Color color) {
    for (Color& c : Built().colors_) c = color;
    Touch();
}

void Mesh::MarkChanged() {
    Built();
    // Measured afresh, because an edit may have moved vertices inwards and a growing box never
    // shrinks.
    bounds_.empty = positions_.empty();
    if (bounds_.empty) {
        bounds_.box = Bounds();
    } else {
        Vector3 lo = positions_[0], hi = positions_[0];
        for (const Vector3& p : positions_) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        bounds_.box = Bounds::FromMinMax(lo, hi);
    }
    Touch();
}

void Mesh::RecalculateNormals() {
    Built();
    for (Vector3& n : normals_) n = Vector3::Zero();
    // Testing t + 2 avoids subtracting from an unsigned size and skips an incomplete last
    // triangle: 7 indices give t = 0 and 3.
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
        // The cross product's length is twice the triangle's area: larger faces weigh more.
        const Vector3 faceNormal = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        normals_[a] += faceNormal;
        normals_[b] += faceNormal;
        normals_[c] += faceNormal;
    }
    for (Vector3& n : normals_) n = n.Normalized();
    Touch();
}

bool Mesh::IsWellFormed() const {
    // Built first, so the checks see the recipe's output instead of empty arrays, which would
    // pass.
    Built();
    const size_t n = positions_.size();
    if (normals_.size() != n || colors_.size() != n || uvs_.size() != n) return false;
    if (indices_.size() % 3 != 0) return false;
    for (uint32_t index : indices_)
        if (index >= n) return false;
    return true;
}

}  // namespace mf
