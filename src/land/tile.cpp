#include "land/tile.h"

#include "land/unlockable_tile.h"
#include "platform/scene_object.h"

namespace mf {

Tile::Tile() : funcB(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBack)) {}

void Tile::Init() {
    // The trees of a tree tile join here once the trees can be pulled; every tile refreshes the
    // price text of its piece, which now reads as paid.
    if (UnlockableTile* piece = OwningPiece()) piece->UpdateText();
}

UnlockableTile* Tile::OwningPiece() const { return Object().GetComponentInParent<UnlockableTile>(); }

Bounds Tile::WorldGround() const {
    const Vector3 top = Object().Position();
    const Vector3 half = tileBounds.extents;
    Bounds ground;
    ground.center = {top.x, top.y - half.y, top.z};
    ground.extents = half;
    return ground;
}

}  // namespace mf
