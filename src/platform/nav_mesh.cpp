#include "platform/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/nav_floor_index.h"
#include "platform/nav_mesh_builder.h"
#include "platform/nav_nearest_memo.h"

namespace mf {

namespace {

constexpr int kMaxSearchNodes = 2048;
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxStraightCorners = 256;
constexpr int kMaxVisitedPolygons = 16;
constexpr int kCircleDraws = 8;
constexpr int kDiscDraws = 16;

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

void ToFloats(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromFloats(const float* p) { return {p[0], p[1], p[2]}; }

float HorizontalDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A point where a walk stopped lies on the boundary of the surface; a centimetre back towards
// where it came from it is safely inside.
Vector3 StepBackInside(Vector3 stop, Vector3 from) {
    const Vector3 back = from - stop;
    const float length = back.Magnitude();
    return length < 1e-4f ? stop : stop + back * (std::min(0.01f, length) / length);
}

}  // namespace

// A wandering animal plans its route and at once asks for the same route again to check it can be
// walked; the answer to the last question is kept for the repeat.
class NavMesh::LastPath {
public:
    bool Answers(Vector3 start, Vector3 end, Vector3 extents, std::size_t capacity) const {
        const std::array<Vector3, 3> question{start, end, extents};
        return known_ && capacity == capacity_ && std::memcmp(&question, &question_, sizeof(question)) == 0;
    }
    NavPathResult CopyInto(std::span<Vector3> corners) const {
        std::copy_n(corners_.begin(), result_.cornerCount, corners.begin());
        return result_;
    }
    void Remember(Vector3 start, Vector3 end, Vector3 extents, std::span<const Vector3> corners, NavPathResult result) {
        known_ = result.cornerCount <= static_cast<int>(corners_.size());
        question_ = {start, end, extents};
        capacity_ = corners.size();
        result_ = result;
        if (known_) std::copy_n(corners.begin(), result.cornerCount, corners_.begin());
    }
    void Forget() { known_ = false; }

private:
    bool known_ = false;
    std::array<Vector3, 3> question_{};
    std::size_t capacity_ = 0;
    NavPathResult result_;
    std::array<Vector3, kMaxStraightCorners> corners_{};
};

struct NavMesh::Detour {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;  // replaced by every build
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query{dtAllocNavMeshQuery()};
    dtQueryFilter filter;
    int polygonCount = 0;
    // Scratch for one query at a time, allocated with the mesh object.
    std::array<dtPolyRef, kMaxPathPolygons> pathPolygons{};
    std::array<dtPolyRef, kMaxVisitedPolygons> visited{};
    std::array<float, kMaxStraightCorners * 3> straightPath{};

    mutable NavNearestMemo nearestAnswers;  // of this mesh; forgotten by every build
    LastPath lastPath;                      // likewise
    NavFloorIndex floors;                   // likewise

    bool Nearest(Vector3 point, Vector3 extents, dtPolyRef& ref, float* nearest) const {
        if (!mesh) return false;
        if (const NavFloorIndex::Floor* floor = FloorAnswering(point, extents)) {
            ref = static_cast<dtPolyRef>(floor->polygon);
            ToFloats({point.x, floor->height, point.z}, nearest);
            return true;
        }
        return Search(point, extents, ref, nearest);
    }
    bool Search(Vector3 point, Vector3 extents, dtPolyRef& ref, float* nearest) const {
        if (!mesh) return false;
        float centre[3], half[3];
        ToFloats(point, centre);
        ToFloats(extents, half);
        if (const NavNearestMemo::Answer* known = nearestAnswers.Recall(centre, half))
            return Read(*known, ref, nearest);
        const NavNearestMemo::Answer answer = Ask(centre, half);
        nearestAnswers.Remember(centre, half, answer);
        return Read(answer, ref, nearest);
    }
    // The index knows the search's answer for most boxes; the rest are searched.
    NavNearestMemo::Answer Ask(const float* centre, const float* half) const {
        NavNearestMemo::Answer answer;
        switch (floors.Nearest(*query, centre, half, answer.polygon, answer.point.data())) {
            case NavFloorIndex::Verdict::Found:
                answer.found = true;
                return answer;
            case NavFloorIndex::Verdict::Nothing:
                return {};
            case NavFloorIndex::Verdict::Unsure:
                break;
        }
        dtPolyRef ref = 0;
        const dtStatus status = query->findNearestPoly(centre, half, &filter, &ref, answer.point.data());
        answer.found = dtStatusSucceed(status) && ref != 0;
        answer.polygon = answer.found ? ref : 0;
        return answer;
    }
    // The floor the search is sure to answer with, as the point itself at the floor's height: the
    // point lies clearly inside a floor that shares its column with no other polygon (so every other
    // polygon scores further than nothing), the floor is within the climb (so it scores nothing) and
    // the box reaches its height (so it is among those searched). Anything else is searched.
    const NavFloorIndex::Floor* FloorAnswering(Vector3 point, Vector3 extents) const {
        if (!std::isfinite(point.y) || !std::isfinite(extents.x) || !std::isfinite(extents.y) ||
            !std::isfinite(extents.z) || extents.x < 0 || extents.z < 0)
            return nullptr;
        const NavFloorIndex::Floor* floor = floors.FloorUnder(point.x, point.z);
        if (!floor) return nullptr;
        return FloorWithinReach(floor->height, floor->climb, point, extents.y) ? floor : nullptr;
    }
    static bool Read(const NavNearestMemo::Answer& answer, dtPolyRef& ref, float* nearest) {
        ref = static_cast<dtPolyRef>(answer.polygon);
        if (answer.found) std::copy(answer.point.begin(), answer.point.end(), nearest);
        return answer.found;
    }

    // Slides along the surface from the start towards `towards`; `result` is where the slide
    // ends, lifted onto the surface there.
    bool WalkTowards(dtPolyRef startRef, const float* startPos, const float* towards, float* result) {
        int visitedCount = 0;
        const dtStatus walked = query->moveAlongSurface(startRef, startPos, towards, &filter, result, visited.data(),
                                                        &visitedCount, kMaxVisitedPolygons);
        if (dtStatusFailed(walked) || visitedCount == 0) return false;
        float height = result[1];
        if (dtStatusSucceed(query->getPolyHeight(visited[visitedCount - 1], result, &height))) result[1] = height;
        return true;
    }

    // Detour takes a plain function for its random numbers; the source of the current query is
    // reached through this slot. Everything runs on the frame thread, one query at a time.
    static inline thread_local const UnitSource* activeSource = nullptr;
    struct SourceScope {
        explicit SourceScope(const UnitSource& source) { activeSource = &source; }
        ~SourceScope() { activeSource = nullptr; }
    };
    static float NextUnit() {
        // Detour wants [0, 1); the game's sources may return 1 itself.
        return std::clamp(activeSource->next(activeSource->context), 0.0f, std::nextafter(1.0f, 0.0f));
    }

    // Detour draws from every polygon that the circle touches, so a large polygon can give a
    // point well outside the circle: those draws are thrown back.
    bool DrawAroundCircle(dtPolyRef startRef, const float* startPos, Vector3 centre, float radius, Vector3& point) {
        float drawn[3];
        dtPolyRef drawnRef = 0;
        for (int i = 0; i < kCircleDraws; ++i) {
            const dtStatus status =
                query->findRandomPointAroundCircle(startRef, startPos, radius, &filter, NextUnit, &drawnRef, drawn);
            if (dtStatusSucceed(status) && HorizontalDistance(FromFloats(drawn), centre) <= radius) {
                point = FromFloats(drawn);
                return true;
            }
        }
        return false;
    }

    // A small circle on a large polygon: draw points of the disc itself and keep the first one that
    // a straight walk from the centre reaches. The last draw settles for where its walk stopped,
    // at the edge of the surface in that direction.
    bool DrawFromDisc(dtPolyRef startRef, const float* startPos, Vector3 centre, float radius, Vector3& point) {
        float walked[3];
        for (int i = 0; i < kDiscDraws; ++i) {
            const float angle = NextUnit() * 6.2831853f;
            const float distance = radius * std::sqrt(NextUnit());
            const float towards[3] = {centre.x + std::cos(angle) * distance, startPos[1],
                                      centre.z + std::sin(angle) * distance};
            if (!WalkTowards(startRef, startPos, towards, walked)) continue;
            const bool arrived = std::hypot(walked[0] - towards[0], walked[2] - towards[2]) < 1e-3f;
            if (!arrived && i < kDiscDraws - 1) continue;
            point = StepBackInside(FromFloats(walked), FromFloats(startPos));
            if (HorizontalDistance(point, centre) <= radius) return true;
        }
        return false;
    }
};

NavMesh::NavMesh() : NavMesh(NavBuildSettings{}) {}

NavMesh::NavMesh(const NavBuildSettings& settings) : settings_(settings), detour_(std::make_unique<Detour>()) {}

NavMesh::~NavMesh() = default;

void NavMesh::Clear() {
    ++surfaceStamp_;
    detour_->nearestAnswers.Forget();
    detour_->lastPath.Forget();
    detour_->floors.Clear();
    detour_->mesh.reset();
    detour_->polygonCount = 0;
}

bool NavMesh::Build(std::span<const NavGroundPiece> pieces, std::span<const NavTriangleSoup> soups) {
    Clear();
    NavTileData tile = BuildNavTileData(pieces, soups, settings_);
    if (!tile.bytes) return false;

    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh) return false;
    if (dtStatusFailed(mesh->init(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA))) return false;
    tile.bytes.release();  // the mesh frees it from now on
    if (dtStatusFailed(detour_->query->init(mesh.get(), kMaxSearchNodes))) return false;

    detour_->mesh = std::move(mesh);
    detour_->polygonCount = tile.polygonCount;
    detour_->floors.Build(*detour_->mesh, detour_->filter);
    ++buildCount_;
    ++surfaceStamp_;
    return true;
}

bool NavMesh::IsBuilt() const { return detour_->mesh != nullptr; }

int NavMesh::PolygonCount() const { return detour_->polygonCount; }

bool NavMesh::FindNearestPoint(Vector3 point, Vector3 searchExtents, Vector3& nearest) const {
    dtPolyRef ref = 0;
    float found[3] = {};
    if (!detour_->Nearest(point, searchExtents, ref, found)) return false;
    nearest = FromFloats(found);
    return true;
}

bool NavMesh::FindNearestPoint(Vector3 point, Vector3 searchExtents, Vector3& nearest, NavPolygon& polygon) const {
    dtPolyRef ref = 0;
    float found[3] = {};
    if (!detour_->Nearest(point, searchExtents, ref, found)) return false;
    nearest = FromFloats(found);
    polygon = {ref, buildCount_};
    return true;
}

bool NavMesh::SearchNearestPoint(Vector3 point, Vector3 searchExtents, Vector3& nearest, NavPolygon& polygon) const {
    const Detour& d = *detour_;
    if (!d.mesh) return false;
    float centre[3], half[3], found[3];
    ToFloats(point, centre);
    ToFloats(searchExtents, half);
    dtPolyRef ref = 0;
    if (dtStatusFailed(d.query->findNearestPoly(centre, half, &d.filter, &ref, found)) || ref == 0) return false;
    nearest = FromFloats(found);
    polygon = {ref, buildCount_};
    return true;
}

// Detour's nearest-polygon search scores a polygon that the point lies over, within the tile's
// climb, as at no distance at all and answers with the point lifted onto it; no polygon scores
// lower, so whichever polygon wins, the answer lies straight above or below the point. The
// polygon's bounds are sure to meet the search box when the box reaches a climb up and down.
bool NavMesh::StaysPutOn(NavPolygon polygon, Vector3 point, Vector3 searchExtents) const {
    const Detour& d = *detour_;
    if (!d.mesh || polygon.build != buildCount_ || polygon.ref == 0) return false;
    const dtPolyRef ref = static_cast<dtPolyRef>(polygon.ref);
    float height = 0, climb = 0;
    if (const NavFloorIndex::Floor* floor = nullptr; d.floors.FlatPolygonOver(ref, point.x, point.z, floor)) {
        if (!floor) return false;
        height = floor->height;
        climb = floor->climb;
    } else {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(d.mesh->getTileAndPolyByRef(ref, &tile, &poly))) return false;
        float at[3];
        ToFloats(point, at);
        if (dtStatusFailed(d.query->getPolyHeight(ref, at, &height))) return false;
        climb = tile->header->walkableClimb;
    }
    return WithinClimb(height, climb, point, searchExtents);
}

bool NavMesh::FloorPatchAround(NavPolygon polygon, Vector3 point, NavFloorPatch& patch) const {
    const Detour& d = *detour_;
    if (!d.mesh || polygon.build != buildCount_ || polygon.ref == 0) return false;
    NavFloorIndex::Patch found;
    if (!d.floors.PatchAround(polygon.ref, point.x, point.z, found)) return false;
    patch.minX = found.minX, patch.maxX = found.maxX, patch.minZ = found.minZ, patch.maxZ = found.maxZ;
    patch.height = found.floor->height;
    patch.climb = found.floor->climb;
    patch.alone = found.alone;
    patch.polygon = polygon;
    patch.surface = surfaceStamp_;
    return true;
}

bool NavMesh::IsOnMesh(Vector3 point, float verticalTolerance) const {
    // A sliver of a box: only polygons straddling the point's column are candidates. A point on
    // the outline of the surface (where paths turn and end) counts as on it.
    constexpr float kEdgeSlack = 1e-3f;
    dtPolyRef ref = 0;
    float found[3] = {};
    if (!detour_->Nearest(point, {0.01f, verticalTolerance, 0.01f}, ref, found)) return false;
    return std::hypot(found[0] - point.x, found[2] - point.z) <= kEdgeSlack &&
           std::fabs(found[1] - point.y) <= verticalTolerance;
}

NavPathResult NavMesh::FindPath(Vector3 start, Vector3 end, std::span<Vector3> corners, Vector3 searchExtents) {
    LastPath& last = detour_->lastPath;
    if (last.Answers(start, end, searchExtents, corners.size())) return last.CopyInto(corners);
    const NavPathResult result = SearchPath(start, end, corners, searchExtents);
    last.Remember(start, end, searchExtents, corners, result);
    return result;
}

NavPathResult NavMesh::SearchPath(Vector3 start, Vector3 end, std::span<Vector3> corners, Vector3 searchExtents) {
    Detour& d = *detour_;
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    if (corners.empty() || !d.Nearest(start, searchExtents, startRef, startPos) ||
        !d.Nearest(end, searchExtents, endRef, endPos))
        return {};

    int polygonCount = 0;
    const dtStatus found = d.query->findPath(startRef, endRef, startPos, endPos, &d.filter, d.pathPolygons.data(),
                                             &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) return {};

    const dtPolyRef last = d.pathPolygons[polygonCount - 1];
    bool reachesEnd = last == endRef;
    float target[3] = {endPos[0], endPos[1], endPos[2]};
    if (!reachesEnd) d.query->closestPointOnPoly(last, endPos, target, nullptr);

    const int capacity = std::min(static_cast<int>(corners.size()), kMaxStraightCorners);
    int cornerCount = 0;
    const dtStatus straight =
        d.query->findStraightPath(startPos, target, d.pathPolygons.data(), polygonCount, d.straightPath.data(), nullptr,
                                  nullptr, &cornerCount, capacity);
    if (dtStatusFailed(straight) || cornerCount == 0) return {};
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) reachesEnd = false;

    for (int i = 0; i < cornerCount; ++i) corners[i] = FromFloats(&d.straightPath[i * 3]);
    return {reachesEnd ? NavPathStatus::Complete : NavPathStatus::Partial, cornerCount};
}

bool NavMesh::CalculatePath(Vector3 start, Vector3 end, NavPath& path, Vector3 searchExtents) {
    const NavPathResult result = FindPath(start, end, path.corners, searchExtents);
    path.cornerCount = result.cornerCount;
    path.status = result.status;
    return result.status == NavPathStatus::Complete;
}

bool NavMesh::FindRandomPointAround(Vector3 centre, float radius, const UnitSource& source, Vector3& point) {
    Detour& d = *detour_;
    if (radius < 0) return false;
    const Vector3 extents{std::max(radius, settings_.cellSize), settings_.agentHeight + 1.0f,
                          std::max(radius, settings_.cellSize)};
    dtPolyRef startRef = 0;
    float startPos[3];
    if (!d.Nearest(centre, extents, startRef, startPos)) return false;

    const Detour::SourceScope scope(source);
    if (d.DrawAroundCircle(startRef, startPos, centre, radius, point)) return true;
    if (d.DrawFromDisc(startRef, startPos, centre, radius, point)) return true;
    point = FromFloats(startPos);
    return HorizontalDistance(point, centre) <= radius;
}

}  // namespace mf
