/*
 * Finds a free spot by drawing random points around a position and testing a sphere at each
 * against the colliders of a mask. Each search gathers its obstacles once, then reuses them for
 * its draws. Both public forms end in the same loop; the inset form tries one draw of its own
 * first.
 */
#include "math/math_u_scene.h"

namespace mf::MathU {
namespace {

Vector3 DrawSpot(Vector3 around, float halfX, float halfZ, Random& random) {
    // Braces evaluate from left to right, so x is drawn before z. Swapping the two would change
    // the spots a seeded Random produces.
    return {around.x + random.Range(-halfX, halfX), around.y, around.z + random.Range(-halfZ, halfZ)};
}

// Nothing moves during a search, so its draws share one gathering of the colliders.
using Obstacles = PhysicsWorld::SphereChecks;

bool IsFree(Vector3 spot, float radius, const Obstacles& obstacles) { return !obstacles.Touches(spot, radius); }

std::optional<Vector3> SearchWholeExtents(Vector3 around, Vector3 extents, float radius, const Obstacles& obstacles,
                                          Random& random, int draws) {
    for (int i = 0; i < draws; ++i) {
        const Vector3 spot = DrawSpot(around, extents.x, extents.z, random);
        if (IsFree(spot, radius, obstacles)) return spot;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vector3> GetNoOverlappingPositionInBounds(Vector3 chunkPosition, const Bounds& checkBounds,
                                                        float checkRadius, LayerMask mask, const PhysicsWorld& physics,
                                                        Random& random) {
    const Obstacles obstacles(physics, mask);
    return SearchWholeExtents(chunkPosition, checkBounds.extents, checkRadius, obstacles, random, kMaxFreeSpotDraws);
}

std::optional<Vector3> GetNoOverlappingPositionInBounds(Vector3 chunkPosition, const Bounds& checkBounds,
                                                        float checkRadius, float extendsOffset, LayerMask mask,
                                                        const PhysicsWorld& physics, Random& random) {
    const Vector3 e = checkBounds.extents;
    const Obstacles obstacles(physics, mask);
    // extendsOffset should stay below both extents; beyond that the half sizes turn negative and
    // the range runs backwards.
    const Vector3 inset = DrawSpot(chunkPosition, e.x - extendsOffset, e.z - extendsOffset, random);
    if (IsFree(inset, checkRadius, obstacles)) return inset;
    // The inset draw has used one of the 200, which leaves 199.
    return SearchWholeExtents(chunkPosition, e, checkRadius, obstacles, random, kMaxFreeSpotDraws - 1);
}

}  // namespace mf::MathU
