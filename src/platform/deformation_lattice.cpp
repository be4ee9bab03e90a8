/*
 * Bends a mesh by moving a small grid of control points around it. The source mesh is copied and
 * kept unchanged, while a second mesh receives the bent positions and is what the renderer shows.
 * Apply does the work only when the result is out of date, and always starts from the source, so
 * repeated bends do not build up.
 */
#include "platform/deformation_lattice.h"

#include "platform/renderers.h"
#include "platform/scene_object.h"

namespace mf {
namespace {

// The three quadratic Bernstein weights of a position 0..1 along one axis.
std::array<float, 3> Weights(float s) {
    // The weights sum to 1 for any s; the middle, 0.5, gives 0.25, 0.5, 0.25.
    const float r = 1 - s;
    return {r * r, 2 * r * s, s * s};
}

// Where p stands inside the box, 0..1 per axis; a flat axis counts as its middle.
Vector3 BoxCoordinates(const Bounds& box, Vector3 p) {
    const Vector3 min = box.Min(), size = box.Size();
    const auto along = [](float value, float from, float span) { return span > 1e-6f ? (value - from) / span : 0.5f; };
    return {along(p.x, min.x, size.x), along(p.y, min.y, size.y), along(p.z, min.z, size.z)};
}

}  // namespace

void DeformationLattice::SetSource(const Mesh& original) {
    source_ = std::make_unique<Mesh>(original);
    // The deformed mesh is made once and refilled for later sources, so whoever shares it sees the
    // new geometry.
    if (!deformed_) deformed_ = std::make_shared<Mesh>(original.Name() + " (lattice)");
    deformed_->CopyGeometryFrom(*source_);
    PlacePointsOnGrid();
    // Points at rest reproduce the source, so the plain copy is already the right result.
    upToDate_ = true;
    HandToRenderer();
}

void DeformationLattice::OnCreated() {
    if (source_) {
        HandToRenderer();
        return;
    }
    // SetSource copies the renderer's mesh before HandToRenderer replaces it with the deformed
    // one.
    if (auto* renderer = Object().GetComponent<MeshRenderer>(); renderer && renderer->mesh) SetSource(*renderer->mesh);
}

void DeformationLattice::HandToRenderer() {
    if (!deformed_) return;
    if (auto* renderer = Object().GetComponent<MeshRenderer>()) {
        renderer->mesh = deformed_;
        renderer->SetDeformer(this);
    }
}

void DeformationLattice::OnDestroyed() {
    // The renderer keeps the deformed mesh but must not keep a pointer to this lattice.
    if (auto* renderer = Object().GetComponent<MeshRenderer>()) renderer->SetDeformer(nullptr);
}

void DeformationLattice::PlacePointsOnGrid() {
    const Bounds& box = source_->GetBounds();
    const Vector3 min = box.Min(), size = box.Size();
    for (int ix = 0; ix < kPointsPerAxis; ++ix)
        for (int iy = 0; iy < kPointsPerAxis; ++iy)
            for (int iz = 0; iz < kPointsPerAxis; ++iz)
                rest_[static_cast<size_t>(IndexOf(ix, iy, iz))] =
                    min +
                    Vector3::Scale(
                        size, Vector3{static_cast<float>(ix), static_cast<float>(iy), static_cast<float>(iz)} * 0.5f);
    // Evenly spaced points give back the position they weigh: at s = 0.25 the grid steps 0, 0.5
    // and 1 add up to 0.375 * 0.5 + 0.0625 * 1 = 0.25.
    points_ = rest_;
}

Vector3 DeformationLattice::RestPoint(int index) const {
    return index >= 0 && index < kPointCount ? rest_[static_cast<size_t>(index)] : Vector3::Zero();
}

void DeformationLattice::Apply() {
    if (upToDate_ || !source_) return;
    Deform();
    upToDate_ = true;
}

void DeformationLattice::Deform() {
    const std::vector<Vector3>& from = source_->Positions();
    std::span<Vector3> to = deformed_->EditPositions();
    const Bounds& box = source_->GetBounds();
    for (size_t v = 0; v < from.size(); ++v) {
        const Vector3 s = BoxCoordinates(box, from[v]);
        const std::array<float, 3> wx = Weights(s.x), wy = Weights(s.y), wz = Weights(s.z);
        Vector3 bent;
        for (int ix = 0; ix < kPointsPerAxis; ++ix)
            for (int iy = 0; iy < kPointsPerAxis; ++iy) {
                const float wxy = wx[static_cast<size_t>(ix)] * wy[static_cast<size_t>(iy)];
                for (int iz = 0; iz < kPointsPerAxis; ++iz)
                    bent += points_[static_cast<size_t>(IndexOf(ix, iy, iz))] * (wxy * wz[static_cast<size_t>(iz)]);
            }
        to[v] = bent;
    }
    // Normals depend on the positions, so they are worked out after every vertex has moved and
    // before the mesh is marked changed.
    deformed_->RecalculateNormals();
    deformed_->MarkChanged();
    ++deformCount_;
}

}  // namespace mf
