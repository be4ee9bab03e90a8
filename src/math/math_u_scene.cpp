#include "math/math_u_scene.h"

namespace mf::MathU {
namespace {

Vector3 DrawSpot(Vector3 around, float halfX, float halfZ, Random& random) {
    return {around.x + random.Range(-halfX, halfX), around.y, around.z + random.Range(-halfZ, halfZ)};
}

bool IsFree(Vector3 spot, float radius, LayerMask mask, const PhysicsWorld& physics) {
    return !physics.CheckSphere(spot, radius, mask);
}

std::optional<Vector3> SearchWholeExtents(Vector3 around, Vector3 extents, float radius, LayerMask mask,
                                          const PhysicsWorld& physics, Random& random, int draws) {
    for (int i = 0; i < draws; ++i) {
        const Vector3 spot = DrawSpot(around, extents.x, extents.z, random);
        if (IsFree(spot, radius, mask, physics)) return spot;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vector3> GetNoOverlappingPositionInBounds(Vector3 chunkPosition, const Bounds& checkBounds,
                                                        float checkRadius, LayerMask mask, const PhysicsWorld& physics,
                                                        Random& random) {
    return SearchWholeExtents(chunkPosition, checkBounds.extents, checkRadius, mask, physics, random,
                              kMaxFreeSpotDraws);
}

std::optional<Vector3> GetNoOverlappingPositionInBounds(Vector3 chunkPosition, const Bounds& checkBounds,
                                                        float checkRadius, float extendsOffset, LayerMask mask,
                                                        const PhysicsWorld& physics, Random& random) {
    const Vector3 e = checkBounds.extents;
    const Vector3 inset = DrawSpot(chunkPosition, e.x - extendsOffset, e.z - extendsOffset, random);
    if (IsFree(inset, checkRadius, mask, physics)) return inset;
    return SearchWholeExtents(chunkPosition, e, checkRadius, mask, physics, random, kMaxFreeSpotDraws - 1);
}

}  // namespace mf::MathU
