#include "platform/nav_crowd.h"

#include <algorithm>
#include <cmath>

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

// The point of an obstacle's swept circle's spine, from the obstacle to its stretch, nearest `at`
// along the ground.
Vector3 NearestOnStretch(const NavObstacle& obstacle, Vector3 at) {
    const Vector3 from = obstacle.Object().Position();
    const Vector3 spine{obstacle.stretch.x, 0, obstacle.stretch.z};
    const float length2 = spine.x * spine.x + spine.z * spine.z;
    if (length2 <= 0) return from;
    const float along = ((at.x - from.x) * spine.x + (at.z - from.z) * spine.z) / length2;
    return from + spine * std::clamp(along, 0.0f, 1.0f);
}

}  // namespace

NavCrowd::NavCrowd() {
    agents_.reserve(kUsualCrowd);
    standing_.reserve(kUsualCrowd);
    grounds_.reserve(kUsualCrowd);
    obstacles_.reserve(kUsualCrowd);
}

void NavCrowd::AttachTo(Scene& scene) {
    scene_ = &scene;
    scene.Provide(this);
    scene.AddFrameSystem(this);
}

void NavCrowd::Join(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    grounds_.emplace_back();
}

void NavCrowd::Leave(NavAgent& agent) {
    const auto member = std::find(agents_.begin(), agents_.end(), &agent);
    if (member == agents_.end()) return;
    grounds_.erase(grounds_.begin() + (member - agents_.begin()));
    agents_.erase(member);
}

void NavCrowd::Add(NavObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end()) obstacles_.push_back(&obstacle);
}

void NavCrowd::Remove(NavObstacle& obstacle) { std::erase(obstacles_, &obstacle); }

void NavCrowd::KeepApart() {
    if (agents_.empty()) return;
    NavMesh* mesh = scene_ ? scene_->Service<NavMesh>() : nullptr;
    if (!mesh || !mesh->IsBuilt()) return;
    FindWhoStands(*mesh);
    for (int pass = 0; pass < kPasses; ++pass) {
        bool pushed = false;
        int pairNumber = 0;
        for (size_t i = 0; i < agents_.size(); ++i)
            for (size_t j = i + 1; j < agents_.size(); ++j)
                if (standing_[i] && standing_[j]) pushed |= PushPairApart(*agents_[i], *agents_[j], pairNumber++);
        for (const NavObstacle* obstacle : obstacles_)
            for (size_t i = 0; i < agents_.size(); ++i)
                if (standing_[i]) pushed |= PushOutOf(*obstacle, *agents_[i], pairNumber++);
        if (!pushed) return;
        for (size_t i = 0; i < agents_.size(); ++i)
            if (standing_[i]) KeepOnSurface(i, *mesh);
    }
}

// Only agents on the ground are in the crowd: one lifted off it (held in a hand, flying to a
// merge) passes over the others, and must not shove them from under it.
void NavCrowd::FindWhoStands(const NavMesh& mesh) {
    standing_.resize(agents_.size());
    for (size_t i = 0; i < agents_.size(); ++i)
        standing_[i] = mesh.IsOnMesh(agents_[i]->Object().Position(), kStandingTolerance) ? 1 : 0;
}

bool NavCrowd::PushPairApart(NavAgent& a, NavAgent& b, int pairNumber) {
    const float apart = a.radius + b.radius;
    Vector3 between = b.Object().Position() - a.Object().Position();
    between.y = 0;
    const float distance = between.Magnitude();
    if (distance >= apart) return false;
    const Vector3 direction = distance > kSameSpot ? between / distance : PartingDirection(pairNumber);
    const Vector3 half = direction * ((apart - distance) * 0.5f);
    a.Object().SetPosition(a.Object().Position() - half);
    b.Object().SetPosition(b.Object().Position() + half);
    return true;
}

bool NavCrowd::PushOutOf(const NavObstacle& obstacle, NavAgent& agent, int pairNumber) {
    const float apart = obstacle.radius + agent.radius;
    Vector3 away = agent.Object().Position() - NearestOnStretch(obstacle, agent.Object().Position());
    away.y = 0;
    const float distance = away.Magnitude();
    if (distance >= apart) return false;
    const Vector3 direction = distance > kSameSpot ? away / distance : PartingDirection(pairNumber);
    agent.Object().SetPosition(agent.Object().Position() + direction * (apart - distance));
    return true;
}

// Along the ground only: a pushed agent keeps its height, which its own walking looks after.
// Nearly every agent is still over the polygon it stood on last time, which settles it without
// a search of the surface.
void NavCrowd::KeepOnSurface(size_t member, NavMesh& mesh) {
    NavAgent& agent = *agents_[member];
    const Vector3 at = agent.Object().Position();
    if (mesh.StaysPutOn(grounds_[member], at, agent.searchExtents)) return;
    Vector3 nearest;
    if (!mesh.FindNearestPoint(at, agent.searchExtents, nearest, grounds_[member])) return;
    if (std::fabs(nearest.x - at.x) > kSameSpot || std::fabs(nearest.z - at.z) > kSameSpot)
        agent.Object().SetPosition({nearest.x, at.y, nearest.z});
}

}  // namespace mf
