#pragma once
// Bends a mesh through a 3 × 3 × 3 lattice of control points laid over its local bounds: each vertex
// follows the points as a weighted blend, the weights being the quadratic Bernstein terms of where
// it stood inside the box, so moving one point pulls the part of the mesh around it smoothly and a
// lattice at its starting grid leaves the mesh exactly as it was.
//
// Point i stands at grid cell (ix, iy, iz) with i = 9·ix + 3·iy + iz, counted along the mesh's local
// x, y and z; the points are read and written in the mesh's local coordinates.
//
// The lattice draws through a mesh of its own that it hands to the MeshRenderer on its object. The
// bent shape is worked out only when something asks for the picture (the renderer, just before it
// draws) and only after a point has moved, so a lattice at rest, or one in a run that
// draws nothing, costs no work.
#include <array>
#include <memory>

#include "platform/component.h"
#include "platform/mesh.h"
#include "platform/renderers.h"

namespace mf {

class DeformationLattice : public Component, public MeshDeformer {
public:
    static constexpr int kPointsPerAxis = 3;
    static constexpr int kPointCount = kPointsPerAxis * kPointsPerAxis * kPointsPerAxis;

    static constexpr int IndexOf(int ix, int iy, int iz) { return 9 * ix + 3 * iy + iz; }

    // Takes a copy of `original` as the shape to bend and puts the points back on its bounds'
    // grid. Without a call, the lattice takes the mesh of the MeshRenderer on its object when it is
    // created.
    void SetSource(const Mesh& original);
    const Mesh* Source() const { return source_.get(); }
    // The mesh the renderer draws; null until there is a source.
    const std::shared_ptr<Mesh>& Deformed() const { return deformed_; }

    int PointCount() const { return kPointCount; }
    // Out-of-range indices read as the origin and are not written. Inline: a tree's spring-back
    // sets eighteen points a frame.
    Vector3 GetPoint(int index) const {
        return index >= 0 && index < kPointCount ? points_[static_cast<size_t>(index)] : Vector3::Zero();
    }
    void SetPoint(int index, Vector3 localPosition) {
        if (index < 0 || index >= kPointCount) return;
        Vector3& point = points_[static_cast<size_t>(index)];
        if (point == localPosition) return;
        point = localPosition;
        upToDate_ = false;
    }
    // Where point `index` stood when the source was taken.
    Vector3 RestPoint(int index) const;

    // Bends the drawn mesh now if a point moved since the last time.
    void Apply();
    bool IsUpToDate() const { return upToDate_; }
    void BringUpToDate() override { Apply(); }
    // How many times the mesh has been bent: a measure for tests and benchmarks.
    long DeformCount() const { return deformCount_; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void HandToRenderer();
    void PlacePointsOnGrid();
    void Deform();

    std::unique_ptr<Mesh> source_;
    std::shared_ptr<Mesh> deformed_;
    std::array<Vector3, kPointCount> points_{};
    std::array<Vector3, kPointCount> rest_{};
    bool upToDate_ = true;
    long deformCount_ = 0;
};

}  // namespace mf
