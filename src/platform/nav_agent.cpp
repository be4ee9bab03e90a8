#include "platform/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/nav_crowd.h"
#include "platform/scene.h"

namespace mf {

namespace {

Vector3 Flattened(Vector3 v) { return {v.x, 0, v.z}; }

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Looked up again only when the scene was given a service since: a walking step asks every frame.
NavMesh* NavAgent::Mesh() const {
    const Scene& scene = GetScene();
    if (meshLookedUpAt_ != scene.ServicesProvided()) {
        mesh_ = scene.Service<NavMesh>();
        meshLookedUpAt_ = scene.ServicesProvided();
    }
    return mesh_ && mesh_->IsBuilt() ? mesh_ : nullptr;
}

bool NavAgent::SetDestination(Vector3 target) {
    SetEveryFrameIdle(false);
    requested_ = target;
    destination_ = target;
    NavMesh* mesh = Mesh();
    if (!mesh) {
        path_.Clear();
        pending_ = true;
        return true;
    }
    return Plan(*mesh);
}

bool NavAgent::Plan(NavMesh& mesh) {
    pending_ = false;
    ForgetProgress();
    plannedOnBuild_ = mesh.BuildCount();
    nextCorner_ = 0;
    Vector3 snapped;
    if (!mesh.FindNearestPoint(requested_, searchExtents, snapped)) {
        destination_ = requested_;
        path_.Clear();
        return false;
    }
    destination_ = snapped;
    SettleOntoSurface(mesh);
    mesh.CalculatePath(Object().Position(), snapped, path_, searchExtents);
    if (path_.status == NavPathStatus::Invalid) {
        path_.Clear();
        return false;
    }
    // The first corner is the agent's own position snapped onto the surface; standing on it
    // already, the agent heads straight for the next one.
    constexpr float kStandingOnStart = 0.05f;
    if (path_.cornerCount > 1 && Vector3::Distance(Object().Position(), path_.corners[0]) < kStandingOnStart)
        nextCorner_ = 1;
    return true;
}

bool NavAgent::CalculatePath(Vector3 target, NavPath& path) const {
    NavMesh* mesh = Mesh();
    if (!mesh) {
        path.Clear();
        return false;
    }
    return mesh->CalculatePath(Object().Position(), target, path, searchExtents);
}

void NavAgent::ForgetProgress() {
    closestRemaining_ = std::numeric_limits<float>::max();
    blockedSeconds_ = 0;
}

void NavAgent::ResetPath() {
    ForgetProgress();
    path_.Clear();
    pending_ = false;
    nextCorner_ = 0;
    Halt();
}

void NavAgent::SetStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) Halt();
}

void NavAgent::Halt() {
    currentSpeed_ = 0;
    velocity_ = Vector3::Zero();
}

float NavAgent::RemainingDistance() const {
    if (!HasPath()) return 0;
    const Vector3 at = Object().Position();
    return RemainingFrom(DistanceToNextCorner(at));
}

float NavAgent::DistanceToNextCorner(Vector3 at) const {
    return nextCorner_ < path_.cornerCount ? Vector3::Distance(at, path_.corners[nextCorner_]) : 0;
}

// Summed leg by leg from the agent on, so the total rounds the same whichever leg it stands on.
float NavAgent::RemainingFrom(float toNextCorner) const {
    float total = toNextCorner;
    for (int i = nextCorner_ + 1; i < path_.cornerCount; ++i)
        total += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
    return total;
}

NavCrowd* NavAgent::Crowd() const { return GetScene().Service<NavCrowd>(); }

void NavAgent::OnEnabled() {
    if (NavMesh* mesh = Mesh()) SettleOntoSurface(*mesh);
}

void NavAgent::OnDisabled() {
    ResetPath();
    LeaveCrowd();
    WakeTheWatcher();
}

void NavAgent::OnDestroyed() {
    LeaveCrowd();
    WakeTheWatcher();
}

void NavAgent::WakeWhenNear(float stoppingDistances, RoutineHandle watcher) {
    SetEveryFrameIdle(false);
    nearWatcher_ = watcher;
    watchedStoppingDistances_ = stoppingDistances;
}

// Measured as the watcher would measure it, so it wakes on the very frame the watcher's own look
// would have found the agent near.
bool NavAgent::IsNearForTheWatcher() const {
    return !(Vector3::Distance(Object().Position(), destination_) > watchedStoppingDistances_ * stoppingDistance);
}

void NavAgent::WakeTheWatcher() {
    if (!nearWatcher_.entry) return;
    if (nearWatcher_.IsRunning()) nearWatcher_.entry->scheduler->WakeUp(nearWatcher_);
    nearWatcher_ = {};
}

// The step that joins the crowd is brought back, so the new radius counts from it as from any other.
void NavAgent::SetRadius(float radius) {
    radius_ = radius;
    SetEveryFrameIdle(false);
}

// Joined from the agent's own frame step, so a radius set after the agent was added counts.
void NavAgent::JoinCrowd() {
    if (inCrowd_ || radius_ <= 0) return;
    if (NavCrowd* crowd = Crowd()) {
        crowd->Join(*this);
        inCrowd_ = true;
    }
}

// Out of the crowd, the agent's own step is what joins it again once it is back.
void NavAgent::LeaveCrowd() {
    if (!inCrowd_) return;
    if (NavCrowd* crowd = Crowd()) crowd->Leave(*this);
    inCrowd_ = false;
    SetEveryFrameIdle(false);
}

void NavAgent::SettleOntoSurface(NavMesh& mesh) {
    if (!mesh.IsBuilt()) return;
    // Within a hair of the surface is on it: the agent's own walking keeps it there.
    constexpr float kOnSurface = 0.01f;
    Vector3 onSurface;
    if (mesh.FindNearestPoint(Object().Position(), searchExtents, onSurface) &&
        Vector3::Distance(onSurface, Object().Position()) > kOnSurface)
        Object().SetPosition(onSurface);
}

void NavAgent::ReplanIfTheSurfaceChanged() {
    NavMesh* mesh = Mesh();
    if (!mesh) return;
    const bool waiting = pending_;
    const bool staleRoute = HasPath() && mesh->BuildCount() != plannedOnBuild_;
    if (waiting || staleRoute) Plan(*mesh);
}

// Most agents stand with nowhere to go: their step stays this short. A watcher whose routine has ended
// is let go when the agent comes near, its wake finding nothing to wake, or when a new one takes its
// place: asking after its routine every frame would cost more than the few frames a stale one is
// measured for.
void NavAgent::OnEveryFrame() {
    JoinCrowd();
    if (pending_ || HasPath())
        StepTowardsDestination();
    else
        Halt();  // nothing to plan: the surface need not be looked up
    if (nearWatcher_.entry && IsNearForTheWatcher()) WakeTheWatcher();
    if (HasNothingToStepFor()) SetEveryFrameIdle(true);
}

// Halted and unwatched, in the crowd or taking up no ground, an agent's step would only halt it again
// until it is sent somewhere, watched, given a radius or taken out of the crowd, which each bring the
// step back. One with a radius that has found no crowd yet keeps looking every frame.
bool NavAgent::HasNothingToStepFor() const {
    return !pending_ && !HasPath() && !nearWatcher_.entry && (inCrowd_ || radius_ <= 0);
}

void NavAgent::StepTowardsDestination() {
    ReplanIfTheSurfaceChanged();
    const float dt = Time().DeltaTime();
    if (!HasPath() || stopped_ || dt <= 0) {
        Halt();
        return;
    }
    const Vector3 before = Object().Position();
    const float toNextCorner = DistanceToNextCorner(before);
    const float remaining = RemainingFrom(toNextCorner);
    const float left = remaining - stoppingDistance;
    if (left <= 0) {
        Halt();  // arrived: the path stays, so RemainingDistance still reads how close it came
        return;
    }
    if (GivesWayToTheCrowd(remaining, dt)) return;
    const float target = TargetSpeed(remaining);
    currentSpeed_ = acceleration > 0 ? std::min(currentSpeed_ + acceleration * dt, target) : target;

    StepAlongPath(before, toNextCorner, std::min(currentSpeed_ * dt, left));
    const Vector3 after = Object().Position();
    velocity_ = (after - before) / dt;
    TurnTowards(after - before, dt);
}

// In a crowd a walker can be held where it is for good: its destination taken by an agent that
// stands still, or pressed against the surface's edge. One that has come no closer for a while
// takes where it stands as its destination, so whoever sent it (its wandering) chooses anew.
bool NavAgent::GivesWayToTheCrowd(float remaining, float dt) {
    if (!inCrowd_) return false;
    if (remaining < closestRemaining_ - kProgressDistance) {
        closestRemaining_ = remaining;
        blockedSeconds_ = 0;
        return false;
    }
    blockedSeconds_ += dt;
    if (blockedSeconds_ < kGiveUpSeconds) return false;
    destination_ = requested_ = Object().Position();
    ResetPath();
    return true;
}

// Top speed, unless braking at `acceleration` from now on is needed to halt at the stopping distance.
float NavAgent::TargetSpeed(float remaining) const {
    if (acceleration <= 0) return speed;
    const float brakingRoom = std::max(0.0f, remaining - stoppingDistance);
    return std::min(speed, std::sqrt(2 * acceleration * brakingRoom));
}

// `toNextCorner` is how far `from` lies from the next corner, as the step has measured already.
void NavAgent::StepAlongPath(Vector3 from, float toNextCorner, float distance) {
    Vector3 position = from;
    float toCorner = toNextCorner;
    while (distance > 0 && nextCorner_ < path_.cornerCount) {
        const Vector3 corner = path_.corners[nextCorner_];
        if (toCorner <= distance) {
            position = corner;
            distance -= toCorner;
            if (++nextCorner_ < path_.cornerCount) toCorner = Vector3::Distance(position, path_.corners[nextCorner_]);
        } else {
            position = PartWay(position, corner, toCorner, distance);
            distance = 0;
        }
    }
    Object().SetPosition(position);
}

// Vector3::MoveTowards short of the corner, with the length it would measure again given: the
// distance from the corner back is the same float as from here to the corner.
Vector3 NavAgent::PartWay(Vector3 from, Vector3 corner, float toCorner, float distance) {
    if (toCorner < 1e-6f) return corner;
    return from + (corner - from) / toCorner * distance;
}

// A walker on a straight stretch often steps the very same way as the frame before, and once it has
// turned that way it already faces it: turning towards where it faces lands on that facing itself,
// which an object without a parent already holds.
void NavAgent::TurnTowards(Vector3 direction, float dt) {
    const Vector3 flat = Flattened(direction);
    if (flat.SqrMagnitude() < 1e-10f) return;
    if (!SameBits(flat, facedStep_)) {
        facing_ = Quaternion::LookRotation(flat.Normalized());
        facedStep_ = flat;
    }
    const Quaternion now = Object().Rotation();
    if (SameBits(now, facing_) && !Object().Parent()) return;
    Object().SetRotation(Quaternion::RotateTowards(now, facing_, angularSpeed * dt));
}

}  // namespace mf
