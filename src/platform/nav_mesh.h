#pragma once
// The walkable surface the animals move on. Built in one go from the farm's ground (a full
// rebuild whenever the land changes) and queried every frame by the walking agents, so every
// query works in buffers owned by the mesh or by the caller and allocates nothing.
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/vector.h"

namespace mf {

// A solid axis-aligned block of ground; its top face is what can be walked on. A zero height
// (halfSize.y == 0) makes it a flat quad at centre.y.
struct NavGroundPiece {
    Vector3 centre;
    Vector3 halfSize;
};

// Any other walkable geometry: triangles given by three vertex indices each. Triangles steeper
// than the agent's slope limit count as walls.
struct NavTriangleSoup {
    std::span<const Vector3> vertices;
    std::span<const int> triangleIndices;
};

// Voxel and agent dimensions of a build, in world units and degrees. The defaults suit farm
// tiles of 2 to 4 units: the radius is small enough that a lone tile keeps most of its area,
// and the cells are fine enough that tiles laid edge to edge fuse into one surface.
struct NavBuildSettings {
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentRadius = 0.15f;
    float agentHeight = 0.6f;
    float agentMaxClimb = 0.2f;
    float agentMaxSlopeDegrees = 45.0f;
};

enum class NavPathStatus {
    Complete,  // the path ends at the requested end (snapped onto the surface)
    Partial,   // the end cannot be reached: the path stops at the closest reachable point
    Invalid,   // start or end is not near the mesh, or there is no mesh
};

struct NavPathResult {
    NavPathStatus status = NavPathStatus::Invalid;
    int cornerCount = 0;
};

// A path with room for its corners, so an agent can keep one without touching the heap. The count
// comes first, so a walker reads it with the first corners.
struct NavPath {
    static constexpr int kMaxCorners = 64;
    int cornerCount = 0;
    NavPathStatus status = NavPathStatus::Invalid;
    std::array<Vector3, kMaxCorners> corners{};

    std::span<const Vector3> Corners() const { return {corners.data(), static_cast<size_t>(cornerCount)}; }
    void Clear() {
        cornerCount = 0;
        status = NavPathStatus::Invalid;
    }
};

// A polygon of one build of the surface, as a query found it; stale once the surface is rebuilt.
struct NavPolygon {
    std::uint64_t ref = 0;
    int build = 0;  // no build is numbered 0
};

// A stretch of floor round a point, found on a polygon by FloorPatchAround: for every point inside
// it, whatever its height, the surface lies flat at `height` straight under or over it, clear of the
// polygon's edges. Holds until the surface is built again or cleared.
struct NavFloorPatch {
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    float height = 0, climb = 0;
    NavPolygon polygon;
    bool alone = false;  // and no other polygon lies over or under it, so every query meets it first
    std::uint64_t surface = 0;

    bool Covers(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
};

// What a random query draws from: the scene's Random, or any object with float Value() in [0, 1].
template <class R>
concept NavRandomSource = requires(R& r) {
    { r.Value() } -> std::convertible_to<float>;
};

class NavMesh {
public:
    NavMesh();
    explicit NavMesh(const NavBuildSettings& settings);
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // Replaces the whole surface. True when the new surface has at least one polygon; otherwise
    // the mesh is left empty (never stale), and every query fails until the next build.
    bool Build(std::span<const NavGroundPiece> pieces, std::span<const NavTriangleSoup> soups = {});
    void Clear();

    bool IsBuilt() const;
    int PolygonCount() const;
    // Counts successful builds, so a holder of old query results can tell the surface changed.
    int BuildCount() const { return buildCount_; }
    const NavBuildSettings& Settings() const { return settings_; }

    // The closest point of the surface to `point` inside the box point ± searchExtents.
    bool FindNearestPoint(Vector3 point, Vector3 searchExtents, Vector3& nearest) const;
    // As above, and which polygon the nearest point lies on.
    bool FindNearestPoint(Vector3 point, Vector3 searchExtents, Vector3& nearest, NavPolygon& polygon) const;
    // The closest point as the search of the surface finds it, asked afresh every time: what every
    // quicker answer of FindNearestPoint and IsOnMesh is held to.
    bool SearchNearestPoint(Vector3 point, Vector3 searchExtents, Vector3& nearest, NavPolygon& polygon) const;
    // True when FindNearestPoint(point, searchExtents) is sure to answer with the point itself, only
    // lifted or lowered onto the surface: the point lies over `polygon` (found by an earlier query)
    // no further above or below it than an agent's climb, and the extents reach that far up and
    // down. False only says the search is needed to tell. Much cheaper than the search.
    bool StaysPutOn(NavPolygon polygon, Vector3 point, Vector3 searchExtents) const;
    // Whether the surface lies directly above or below `point`, within the vertical tolerance.
    bool IsOnMesh(Vector3 point, float verticalTolerance = 0.5f) const;

    // The patch of `polygon` round `point`, when the point lies well inside a flat polygon. For a
    // point the patch covers, StaysPutWithin and OnMeshWithin answer true only where StaysPutOn and
    // IsOnMesh would, without a word to the surface; false says only that those are to be asked.
    bool FloorPatchAround(NavPolygon polygon, Vector3 point, NavFloorPatch& patch) const;
    bool StaysPutWithin(const NavFloorPatch& patch, Vector3 point, Vector3 searchExtents) const {
        return patch.surface == surfaceStamp_ && patch.Covers(point.x, point.z) &&
               WithinClimb(patch.height, patch.climb, point, searchExtents);
    }
    bool OnMeshWithin(const NavFloorPatch& patch, Vector3 point, float verticalTolerance) const {
        if (patch.surface != surfaceStamp_ || !patch.alone || !patch.Covers(point.x, point.z)) return false;
        return std::isfinite(point.y) && std::isfinite(verticalTolerance) &&
               FloorWithinReach(patch.height, patch.climb, point, verticalTolerance);
    }

    // Start and end are snapped to the surface within searchExtents. The corners (start and end
    // included) go into the caller's array; a path with more corners than fit is reported Partial.
    NavPathResult FindPath(Vector3 start, Vector3 end, std::span<Vector3> corners,
                           Vector3 searchExtents = kDefaultSearchExtents);
    // As FindPath, into `path`. True only when the path reaches the end.
    bool CalculatePath(Vector3 start, Vector3 end, NavPath& path, Vector3 searchExtents = kDefaultSearchExtents);

    // A random point of the surface, reachable from `centre` and at most `radius` from it
    // horizontally. False when the surface does not come within reach of `centre`.
    template <NavRandomSource R>
    bool FindRandomPointAround(Vector3 centre, float radius, R& random, Vector3& point) {
        const UnitSource source{[](void* r) { return static_cast<float>(static_cast<R*>(r)->Value()); }, &random};
        return FindRandomPointAround(centre, radius, source, point);
    }

    static constexpr Vector3 kDefaultSearchExtents{2.0f, 2.0f, 2.0f};

private:
    struct UnitSource {
        float (*next)(void*);
        void* context;
    };
    struct Detour;
    class LastPath;

    bool FindRandomPointAround(Vector3 centre, float radius, const UnitSource& source, Vector3& point);
    // StaysPutOn's last word, once it knows the height and climb of the polygon under the point.
    static bool WithinClimb(float height, float climb, Vector3 point, Vector3 searchExtents) {
        constexpr float kRoundingRoom = 1e-3f;
        if (searchExtents.x < 0 || searchExtents.z < 0 || searchExtents.y < climb + kRoundingRoom) return false;
        return std::fabs(height - point.y) <= climb - kRoundingRoom;
    }
    // Whether a search of a box `reach` high is sure to find a floor that lies under the point
    // and alone, as the point itself at the floor's height.
    static bool FloorWithinReach(float height, float climb, Vector3 point, float reach) {
        constexpr float kReachRoom = 1e-3f;
        const float rise = std::fabs(point.y - height);
        return rise - climb <= 0 && rise <= reach - kReachRoom;
    }
    NavPathResult SearchPath(Vector3 start, Vector3 end, std::span<Vector3> corners, Vector3 searchExtents);

    NavBuildSettings settings_;
    std::unique_ptr<Detour> detour_;
    int buildCount_ = 0;
    std::uint64_t surfaceStamp_ = 1;  // moved on by every build and every clearing
};

}  // namespace mf
