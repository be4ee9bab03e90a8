#pragma once
// MathU's helpers that ask the scene: a free spot on a tile, and components by interface.
#include <optional>
#include <vector>

#include "platform/bounds.h"
#include "platform/layers.h"
#include "platform/physics_world.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace mf::MathU {

// How many spots a search draws before it gives up. A tile full enough that 200 random draws all
// land on something is as good as full; the caller then refuses the placement.
inline constexpr int kMaxFreeSpotDraws = 200;

// A random spot within checkBounds' extents around chunkPosition (the bounds' own centre is not
// used), at chunkPosition's height, where a sphere of checkRadius touches no collider of the mask.
// Empty when kMaxFreeSpotDraws draws found none.
std::optional<Vector3> GetNoOverlappingPositionInBounds(Vector3 chunkPosition, const Bounds& checkBounds,
                                                        float checkRadius, LayerMask mask, const PhysicsWorld& physics,
                                                        Random& random);
// The same, with the first draw kept extendsOffset away from the edges; later draws use the whole
// extents. All draws together are still at most kMaxFreeSpotDraws.
std::optional<Vector3> GetNoOverlappingPositionInBounds(Vector3 chunkPosition, const Bounds& checkBounds,
                                                        float checkRadius, float extendsOffset, LayerMask mask,
                                                        const PhysicsWorld& physics, Random& random);

// Every live, enabled component on an active object that implements T.
template <class T>
std::vector<T*> GetAllOfInterface(const Scene& scene) {
    std::vector<T*> found;
    scene.FindAll(found);
    std::erase_if(found, [](const T* item) {
        const auto* component = dynamic_cast<const Component*>(item);
        return component == nullptr || !component->IsActiveAndEnabled();
    });
    return found;
}

}  // namespace mf::MathU
