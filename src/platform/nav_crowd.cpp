#include "platform/nav_crowd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/nav_agent.h"
#include "platform/nav_mesh.h"
#include "platform/nav_obstacle.h"
#include "platform/scene_object.h"

namespace mf {

namespace {

constexpr size_t kUsualCrowd = 256;
// Agents this close count as standing on one spot; they part along a direction of their own.
constexpr float kSameSpot = 1e-4f;

// A direction along the ground for the n-th pair found on one spot: the golden angle spreads a
// heap of them evenly round the circle.
Vector3 PartingDirection(int pairNumber) {
    const float angle = 2.39996323f * static_cast<float>(pairNumber);
    return {std::cos(angle), 0, std::sin(angle)};
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameBits(Vector3 a, Vector3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

}  // namespace

NavCrowd::NavCrowd() {
    agents_.reserve(kUsualCrowd);
    footings_.reserve(kUsualCrowd);
    stances_.reserve(kUsualCrowd);
    movedSinceKept_.reserve(kUsualCrowd);
    unwritten_.reserve(kUsualCrowd);
    standingRanks_.reserve(kUsualCrowd);
    obstacles_.reserve(kUsualCrowd);
    shapes_.reserve(kUsualCrowd);
    at_.reserve(kUsualCrowd);
    radii_.reserve(kUsualCrowd);
    extents_.reserve(kUsualCrowd);
    rooted_.reserve(kUsualCrowd);
    obstacleNeighbours_.reserve(kUsualCrowd);
}

void NavCrowd::AttachTo(Scene& scene) {
    scene_ = &scene;
    scene.Provide(this);
    scene.AddFrameSystem(this);
}

void NavCrowd::Join(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    footings_.emplace_back();
    gridStale_ = true;
}

void NavCrowd::Leave(NavAgent& agent) {
    const auto member = std::find(agents_.begin(), agents_.end(), &agent);
    if (member == agents_.end()) return;
    footings_.erase(footings_.begin() + (member - agents_.begin()));
    agents_.erase(member);
    gridStale_ = true;
}

void NavCrowd::Add(NavObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end()) obstacles_.push_back(&obstacle);
}

// The lists move up with the obstacles, so none is trusted again; each keeps its room, so trees
// coming and going take nothing from the heap.
void NavCrowd::Remove(NavObstacle& obstacle) {
    std::erase(obstacles_, &obstacle);
    for (ObstacleNeighbours& kept : obstacleNeighbours_) kept.known = false;
}

// Pairs are settled in the order of the agents, first with first: each push moves the next pair's
// starting point, so the order is part of where everyone ends up.
void NavCrowd::KeepApart() {
    if (agents_.empty()) return;
    NavMesh* mesh = scene_ ? scene_->Service<NavMesh>() : nullptr;
    if (!mesh || !mesh->IsBuilt()) return;
    stances_.assign(agents_.size(), Stance::Unasked);
    // Where the agents stand now is new to the surface, whoever moved them since the last frame.
    movedSinceKept_.assign(agents_.size(), true);
    unwritten_.assign(agents_.size(), false);
    standingCount_ = -1;
    TakeStock();
    ReadObstacles();
    for (int pass = 0; pass < kPasses; ++pass) {
        bool pushed = PushPairs(*mesh, pass == 0);
        pushed |= PushOutOfObstacles(*mesh);
        if (!pushed) break;
        KeepEveryoneOnSurface(*mesh);
    }
    WriteBack();
}

// Nothing but the crowd moves its agents while it keeps them apart, and it moves them only through
// MoveTo, so what is read here stays true for the rest of the frame's passes.
void NavCrowd::TakeStock() {
    // The grid's pairs were chosen for the radii it was built with.
    const bool sameCrowd = radii_.size() == agents_.size();
    at_.resize(agents_.size());
    radii_.resize(agents_.size());
    extents_.resize(agents_.size());
    rooted_.resize(agents_.size());
    largestRadius_ = 0;
    for (size_t i = 0; i < agents_.size(); ++i) {
        const SceneObject& object = agents_[i]->Object();
        at_[i] = object.Position();
        rooted_[i] = !object.Parent();
        extents_[i] = agents_[i]->searchExtents;
        if (sameCrowd && !SameBits(radii_[i], agents_[i]->Radius())) gridStale_ = true;
        radii_[i] = agents_[i]->Radius();
        largestRadius_ = std::isfinite(radii_[i]) ? std::max(largestRadius_, radii_[i]) : NAN;
    }
}

void NavCrowd::MoveUnderParent(size_t member, Vector3 to) {
    SceneObject& object = agents_[member]->Object();
    object.SetPosition(to);
    at_[member] = object.Position();
}

void NavCrowd::WriteBack() {
    for (size_t i = 0; i < agents_.size(); ++i)
        if (unwritten_[i]) agents_[i]->Object().SetPosition(at_[i]);
}

void NavCrowd::BuildGrid() {
    grid_.Build(at_, radii_, 2 * largestRadius_);
    gridStale_ = false;
}

// The grid of a frame or two ago still serves for every agent near where it was filed; the few
// that walked further are filed again, each on its own.
void NavCrowd::BringGridUpToDate() {
    if (gridStale_ || !grid_.Fits(agents_.size(), 2 * largestRadius_) || grid_.EveryoneNear()) return BuildGrid();
    for (size_t i = grid_.FirstAway(at_, 0); i < agents_.size(); i = grid_.FirstAway(at_, i + 1)) Refile(i);
}

// Whichever of the grid's pairs and obstacle lists an agent belongs to is found again for where it
// stands, once it has gone further than the grid allows.
void NavCrowd::Refile(size_t member) {
    grid_.Refile(member, at_[member]);
    for (ObstacleNeighbours& kept : obstacleNeighbours_) KeepInList(kept, member);
}

// A list drawn for the grid as it is now holds the agent exactly when the grid's own test for the
// spine, kept from when the list was drawn, says it may come near.
void NavCrowd::KeepInList(ObstacleNeighbours& kept, size_t member) const {
    if (!kept.known || kept.gridBuild != grid_.BuildCount() || kept.everyone) return;
    const bool near = grid_.MayComeNear(member, kept.radius, kept.bounds);
    const auto at = std::lower_bound(kept.agents.begin(), kept.agents.end(), member);
    const bool listed = at != kept.agents.end() && *at == member;
    if (near && !listed) kept.agents.insert(at, member);
    if (!near && listed) kept.agents.erase(at);
}

// The pairs that may touch, first with first. A push that carries an agent further than the grid
// allows files it again, and the pairs go on from the one that pushed.
bool NavCrowd::PushPairs(const NavMesh& mesh, bool firstPass) {
    if (firstPass || grid_.EveryoneNear()) BringGridUpToDate();
    if (grid_.EveryoneNear()) return PushEveryPairAfter(0, 0, mesh);
    bool pushed = false;
    // Nothing the pairs call adds agents, so these stay where they are.
    const Vector3* at = at_.data();
    const float* radii = radii_.data();
    for (size_t i = 0; i < agents_.size(); ++i) {
        const std::vector<std::uint32_t>& row = grid_.Later(i);
        for (size_t k = FirstTouching(row.data(), row.size(), 0, at[i], radii[i], at, radii); k < row.size();
             k = FirstTouching(row.data(), row.size(), k, at[i], radii[i], at, radii)) {
            const size_t j = row[k];
            if (!PushPairApart(i, j, mesh)) {
                ++k;
                continue;
            }
            pushed = true;
            const bool refiled = RefileIfAway(i) | RefileIfAway(j);
            if (grid_.EveryoneNear()) return PushEveryPairAfter(i, j, mesh) || pushed;
            k = refiled ? static_cast<size_t>(std::upper_bound(row.begin(), row.end(), j) - row.begin()) : k + 1;
        }
    }
    return pushed;
}

// Most pairs the grid offers stand apart, and this is all they cost: a loop that reads nothing but
// its own arguments, so the agent's place and the row stay in registers. The distance is worded as
// the push words it (the height of the gap is nothing, and adding nothing changes no sum), so a
// distance that is not a number still goes on to the push.
size_t NavCrowd::FirstTouching(const std::uint32_t* row, size_t count, size_t k, Vector3 from, float radius,
                               const Vector3* at, const float* radii) {
    for (; k < count; ++k) {
        const std::uint32_t j = row[k];
        const float dx = at[j].x - from.x, dz = at[j].z - from.z;
        if (!(std::sqrt(dx * dx + dz * dz) >= radius + radii[j])) break;
    }
    return k;
}

// Without a grid to go by (a position or a radius off every scale), every pair after `first` with
// `second` is tried.
bool NavCrowd::PushEveryPairAfter(size_t first, size_t second, const NavMesh& mesh) {
    bool pushed = false;
    for (size_t i = first; i < agents_.size(); ++i)
        for (size_t j = i == first ? second + 1 : i + 1; j < agents_.size(); ++j) pushed |= PushPairApart(i, j, mesh);
    return pushed;
}

NavCrowd::Spine NavCrowd::SpineOf(const NavObstacle& obstacle) {
    const Vector3 along = Flat(obstacle.stretch);
    return {obstacle.Object().Position(), along, along.x * along.x + along.z * along.z};
}

// The point of the spine, from the obstacle to its stretch, nearest `at` along the ground.
Vector3 NavCrowd::NearestOn(const Spine& spine, Vector3 at) {
    if (spine.length2 <= 0) return spine.from;
    const float along = ((at.x - spine.from.x) * spine.along.x + (at.z - spine.from.z) * spine.along.z) / spine.length2;
    return spine.from + spine.along * std::clamp(along, 0.0f, 1.0f);
}

// A list drawn for an obstacle that has moved or changed its size since is drawn again.
void NavCrowd::ReadObstacles() {
    shapes_.resize(obstacles_.size());
    if (obstacleNeighbours_.size() < obstacles_.size()) obstacleNeighbours_.resize(obstacles_.size());
    for (size_t k = 0; k < obstacles_.size(); ++k) {
        const ObstacleShape shape{SpineOf(*obstacles_[k]), obstacles_[k]->radius};
        shapes_[k] = shape;
        ObstacleNeighbours& kept = obstacleNeighbours_[k];
        if (!SameBits(kept.spine.from, shape.spine.from) || !SameBits(kept.spine.along, shape.spine.along) ||
            !SameBits(kept.radius, shape.radius))
            kept.known = false;
    }
}

// Each obstacle with the agents in increasing order; a push that files an agent again may change
// any obstacle's list, and the agents go on from the next one in the list as it is then.
bool NavCrowd::PushOutOfObstacles(const NavMesh& mesh) {
    bool pushed = false;
    const Vector3* at = at_.data();
    const float* radii = radii_.data();
    for (size_t k = 0; k < shapes_.size(); ++k) {
        const std::vector<size_t>* near = &NeighboursOf(k);
        for (size_t n = FirstNear(near->data(), near->size(), 0, shapes_[k], at, radii); n < near->size();
             n = FirstNear(near->data(), near->size(), n, shapes_[k], at, radii)) {
            const size_t i = (*near)[n];
            if (!PushOutOf(k, i, mesh)) {
                ++n;
                continue;
            }
            pushed = true;
            if (!RefileIfAway(i)) {
                ++n;
                continue;
            }
            near = &NeighboursOf(k);
            n = static_cast<size_t>(std::upper_bound(near->begin(), near->end(), i) - near->begin());
        }
    }
    return pushed;
}

// Most agents listed near an obstacle stand clear of its strip, and this is all they cost: a loop
// that reads nothing but its own arguments.
size_t NavCrowd::FirstNear(const size_t* listed, size_t count, size_t k, const ObstacleShape& shape, const Vector3* at,
                           const float* radii) {
    for (; k < count; ++k) {
        const size_t i = listed[k];
        if (Near(shape.spine, at[i], shape.radius + radii[i])) break;
    }
    return k;
}

// The agents near an obstacle stay the same until the grid is built again or the obstacle moves,
// which is seldom: the list is drawn once for many passes.
const std::vector<size_t>& NavCrowd::DrawNeighbours(size_t obstacle) {
    ObstacleNeighbours& kept = obstacleNeighbours_[obstacle];
    const ObstacleShape& shape = shapes_[obstacle];
    const Vector3 from = shape.spine.from, to = shape.spine.from + shape.spine.along;
    if (kept.agents.capacity() < kUsualCrowd) kept.agents.reserve(kUsualCrowd);
    kept.everyone = !grid_.AlongSpine(from, to, shape.radius, kept.agents);
    kept.bounds = grid_.BoundsOfSpine(from, to, shape.radius);
    kept.known = true;
    kept.gridBuild = grid_.BuildCount();
    kept.spine = shape.spine;
    kept.radius = shape.radius;
    return kept.agents;
}

// An agent the crowd has not moved since it was last kept on the surface would be kept the same way
// again: every answer it was kept by is asked of the same place, the same surface and the same
// stance, which is asked at most once a frame and always before the agent's first move.
void NavCrowd::KeepEveryoneOnSurface(NavMesh& mesh) {
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (!movedSinceKept_[i]) continue;
        movedSinceKept_[i] = false;
        if (!StaysOnSurface(i, mesh)) KeepOnSurface(i, mesh);
    }
}

// Only agents on the ground are in the crowd: one lifted off it (held in a hand, flying to a
// merge) passes over the others, and must not shove them from under it. Asked where the agent
// stood when the frame ended, which is where it still is: only an agent found standing is moved.
void NavCrowd::AskStance(size_t member, const NavMesh& mesh) {
    const bool standing = mesh.OnMeshWithin(footings_[member].patch, at_[member], kStandingTolerance) ||
                          mesh.IsOnMesh(at_[member], kStandingTolerance);
    stances_[member] = standing ? Stance::Standing : Stance::Lifted;
}

// Agents on one spot part along the direction numbered by their pair's place among all the pairs
// of standing agents, first with first, and then every obstacle with every standing agent.
void NavCrowd::RankWhoStands(const NavMesh& mesh) {
    standingRanks_.resize(agents_.size());
    standingCount_ = 0;
    for (size_t i = 0; i < agents_.size(); ++i) standingRanks_[i] = Stands(i, mesh) ? standingCount_++ : -1;
}

int NavCrowd::PairNumber(size_t first, size_t second, const NavMesh& mesh) {
    if (standingCount_ < 0) RankWhoStands(mesh);
    const std::int64_t a = standingRanks_[first], b = standingRanks_[second], n = standingCount_;
    return static_cast<int>(a * (n - 1) - a * (a - 1) / 2 + (b - a - 1));
}

int NavCrowd::ObstaclePairNumber(size_t obstacle, size_t member, const NavMesh& mesh) {
    if (standingCount_ < 0) RankWhoStands(mesh);
    const std::int64_t n = standingCount_;
    return static_cast<int>(n * (n - 1) / 2 + static_cast<std::int64_t>(obstacle) * n + standingRanks_[member]);
}

bool NavCrowd::PushPairApart(size_t first, size_t second, const NavMesh& mesh) {
    const float apart = radii_[first] + radii_[second];
    Vector3 between = at_[second] - at_[first];
    between.y = 0;
    const float distance = between.Magnitude();
    if (distance >= apart || !Stands(first, mesh) || !Stands(second, mesh)) return false;
    const Vector3 direction =
        distance > kSameSpot ? between / distance : PartingDirection(PairNumber(first, second, mesh));
    const Vector3 half = direction * ((apart - distance) * 0.5f);
    MoveTo(first, at_[first] - half);
    MoveTo(second, at_[second] + half);
    return true;
}

// The first question PushOutOf asks, on its own and inline: most agents near an obstacle's strip
// stand clear of it. Worded as the push words it, so a distance that is not a number still goes on
// to the push.
bool NavCrowd::Near(const Spine& spine, Vector3 at, float apart) {
    Vector3 away = at - NearestOn(spine, at);
    away.y = 0;
    return !(away.Magnitude() >= apart);
}

bool NavCrowd::PushOutOf(size_t obstacle, size_t member, const NavMesh& mesh) {
    const ObstacleShape& shape = shapes_[obstacle];
    const float apart = shape.radius + radii_[member];
    Vector3 away = at_[member] - NearestOn(shape.spine, at_[member]);
    away.y = 0;
    const float distance = away.Magnitude();
    if (distance >= apart || !Stands(member, mesh)) return false;
    const Vector3 direction =
        distance > kSameSpot ? away / distance : PartingDirection(ObstaclePairNumber(obstacle, member, mesh));
    MoveTo(member, at_[member] + direction * (apart - distance));
    return true;
}

// Along the ground only: a pushed agent keeps its height, which its own walking looks after.
// Nearly every agent is where the surface left it, or still over the polygon it stood on, which
// settles it without a search of the surface.
bool NavCrowd::StaysOnSurface(size_t member, const NavMesh& mesh) {
    if (stances_[member] == Stance::Lifted) return true;
    const Vector3 at = at_[member];
    if (IsSettled(member, at, mesh)) return true;
    if (!StaysInPatch(member, at, mesh)) return false;
    Settle(member, at, mesh);
    return true;
}

void NavCrowd::KeepOnSurface(size_t member, NavMesh& mesh) {
    const NavAgent& agent = *agents_[member];
    const Vector3 at = at_[member];
    Footing& footing = footings_[member];
    if (mesh.StaysPutOn(footing.ground, at, agent.searchExtents)) {
        mesh.FloorPatchAround(footing.ground, at, footing.patch);
        return Settle(member, at, mesh);
    }
    if (!Stands(member, mesh)) return;
    Vector3 nearest;
    if (!mesh.FindNearestPoint(at, agent.searchExtents, nearest, footings_[member].ground)) return;
    if (std::fabs(nearest.x - at.x) > kSameSpot || std::fabs(nearest.z - at.z) > kSameSpot) {
        MoveTo(member, {nearest.x, at.y, nearest.z});
        RefileIfAway(member);
    } else
        Settle(member, at, mesh);
}

// The patch answers for the polygon it was found on, which is the one the agent stands on until a
// search of the surface finds it another.
bool NavCrowd::StaysInPatch(size_t member, Vector3 at, const NavMesh& mesh) const {
    const Footing& footing = footings_[member];
    return footing.patch.polygon.ref == footing.ground.ref && footing.patch.polygon.build == footing.ground.build &&
           mesh.StaysPutWithin(footing.patch, at, extents_[member]);
}

bool NavCrowd::IsSettled(size_t member, Vector3 at, const NavMesh& mesh) const {
    const Footing& footing = footings_[member];
    return footing.settledOnBuild == mesh.BuildCount() && SameBits(footing.settledAt, at) &&
           SameBits(footing.settledWithin, extents_[member]);
}

void NavCrowd::Settle(size_t member, Vector3 at, const NavMesh& mesh) {
    Footing& footing = footings_[member];
    footing.settledAt = at;
    footing.settledWithin = extents_[member];
    footing.settledOnBuild = mesh.BuildCount();
}

}  // namespace mf
