#pragma once
// Swells a mesh around a point on its axis, like a lump travelling through a pipe.
//
// The modifier keeps a copy of the original mesh and writes the swollen shape into a mesh of its
// own, which it hands to the MeshRenderer on its object. The bulge centre is the original mesh's
// bounds centre moved by `offset` (mesh space). A vertex at axial distance d from the centre is
// pushed away from the axis by amount × w(d) of its distance from the axis, where w falls smoothly
// from 1 at the centre to 0 at `extent`: amount.x widens along x and amount.z along z (for the
// default y axis; the amount along the axis itself is unused). Amount 0 leaves the mesh as it is;
// amount 1 doubles the width at the centre.
//
// The mesh is rewritten when it is about to be drawn (so values set by routines show in the same
// frame), and only when the amount, offset or extent changed since the last write; a run that draws
// nothing never deforms it.
#include <memory>

#include "platform/component.h"
#include "platform/mesh.h"
#include "platform/renderers.h"

namespace mf {

enum class BulgeAxis : uint8_t { X, Y, Z };

class BulgeModifier : public Component, public MeshDeformer {
public:
    Vector3 amount;
    Vector3 offset;
    float extent = 0.5f;  // mesh units along the axis where the swell fades to nothing
    BulgeAxis axis = BulgeAxis::Y;

    // Takes a copy of `original` as the shape to deform. Without a call, the modifier takes the
    // mesh of the MeshRenderer on its object when it is created.
    void SetSource(const Mesh& original);
    const Mesh* Source() const { return source_.get(); }
    // The swollen mesh (the one the renderer draws); null until there is a source.
    const std::shared_ptr<Mesh>& Deformed() const { return deformed_; }

    // Rewrites the deformed mesh now if anything changed.
    void Apply();
    bool IsUpToDate() const;
    void BringUpToDate() override { Apply(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void HandToRenderer();
    void Deform();

    std::unique_ptr<Mesh> source_;
    std::shared_ptr<Mesh> deformed_;
    Vector3 appliedAmount_, appliedOffset_;
    float appliedExtent_ = -1;
    BulgeAxis appliedAxis_ = BulgeAxis::Y;
};

}  // namespace mf
