#pragma once
// A walking agent: a component that moves its scene object over the scene's navigation mesh
// towards a destination, speeding up, braking to a halt at its stopping distance and turning to
// face the way it walks. The mesh is the scene's NavMesh service.
#include <limits>

#include "platform/component.h"
#include "platform/nav_mesh.h"
#include "platform/quaternion.h"
#include "platform/routine.h"

namespace mf {

class NavCrowd;

class NavAgent final : public Component {
public:
    // Tuning, set with the object.
    float speed = 2.0f;             // top walking speed, units per second
    float angularSpeed = 360.0f;    // turning speed, degrees per second
    float acceleration = 8.0f;      // units per second², for speeding up and braking; 0 = at once
    float stoppingDistance = 0.0f;  // the agent halts this far short of its destination
    // How much ground the agent takes up: the scene's crowd keeps agents this far (summed) apart.
    // 0 walks through everyone, as a ghost would. Counts from the agent's next step.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // A walker in a crowd that comes no closer than this in this many seconds gives its
    // destination up and stops where it stands.
    static constexpr float kProgressDistance = 0.02f;
    static constexpr float kGiveUpSeconds = 1.0f;
    // How far off the surface a destination, or the agent itself, may be and still be snapped on.
    Vector3 searchExtents = NavMesh::kDefaultSearchExtents;

    // Snaps `target` onto the surface and plans a path there from where the agent stands. False
    // when the target or the agent is too far from the surface; the agent then has no path. Before
    // the scene has a built mesh the request waits (PathPending) and is planned once there is one.
    bool SetDestination(Vector3 target);
    // The snapped destination (the raw target while the request waits or could not be snapped).
    Vector3 Destination() const { return destination_; }
    // Plans from the agent's position into `path` without changing where the agent walks. True
    // only when the path reaches the (snapped) target.
    bool CalculatePath(Vector3 target, NavPath& path) const;
    // Drops the path: the agent stops where it is.
    void ResetPath();

    bool HasPath() const { return path_.cornerCount > 0; }
    bool PathPending() const { return pending_; }
    NavPathStatus PathStatus() const { return path_.status; }
    const NavPath& Path() const { return path_; }
    // Along the rest of the path; 0 without a path.
    float RemainingDistance() const;

    // A stopped agent keeps its path but does not move along it.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    Vector3 Velocity() const { return velocity_; }

    // Wakes `watcher` (waiting with WaitToBeWoken) from the first frame step on, this one's or a later
    // one's, that the agent ends no farther than `stoppingDistances` times its stopping distance from
    // its destination in a straight line, or when the agent is disabled or destroyed. Whoever waits
    // for the agent to come near then need not look every frame: the agent is the one that moves it,
    // and every step it takes is over before the routines resume. One watcher at a time; a new one
    // takes the place of the last. While one waits, the agent must take its every-frame step.
    void WakeWhenNear(float stoppingDistances, RoutineHandle watcher);

protected:
    void OnEveryFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // The frame step of an agent that has somewhere to go, or a request waiting for the surface.
    void StepTowardsDestination();
    bool HasNothingToStepFor() const;
    bool IsNearForTheWatcher() const;
    void WakeTheWatcher();
    NavMesh* Mesh() const;
    NavCrowd* Crowd() const;
    void JoinCrowd();
    bool GivesWayToTheCrowd(float remaining, float dt);
    void ForgetProgress();
    void LeaveCrowd();
    bool Plan(NavMesh& mesh);
    void ReplanIfTheSurfaceChanged();
    float TargetSpeed(float remaining) const;
    float DistanceToNextCorner(Vector3 at) const;
    float RemainingFrom(float toNextCorner) const;
    // Moves the object `distance` on along the path from `from`, where it stands.
    void StepAlongPath(Vector3 from, float toNextCorner, float distance);
    static Vector3 PartWay(Vector3 from, Vector3 corner, float toCorner, float distance);
    void TurnTowards(Vector3 direction, float dt);
    void Halt();
    // An agent lives on the surface: put down wherever it was placed (a merge's lifted spot, a
    // drop), it settles onto the nearest walkable point within its search extents.
    void SettleOntoSurface(NavMesh& mesh);

    // What a walking step reads comes first, the path's count and its first corners last, so that a
    // step finds it all on a few cache lines after the tuning; the rest of the corners follow.
    float radius_ = 0.0f;
    bool pending_ = false;
    bool stopped_ = false;
    bool inCrowd_ = false;
    int nextCorner_ = 0;  // the corner the agent walks towards
    int plannedOnBuild_ = -1;
    float currentSpeed_ = 0;
    float closestRemaining_ = 0;
    float blockedSeconds_ = 0;
    float watchedStoppingDistances_ = 0;
    Vector3 destination_;
    Vector3 velocity_;
    // The last step turned towards and the facing it gives; no step has these bits at first.
    Vector3 facedStep_{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    Quaternion facing_;
    RoutineHandle nearWatcher_;
    // The scene's surface service as last looked up, and the count of services given then.
    mutable NavMesh* mesh_ = nullptr;
    mutable uint64_t meshLookedUpAt_ = ~uint64_t{0};
    Vector3 requested_;  // the target as given, replanned from when the surface is rebuilt
    NavPath path_;
};

}  // namespace mf
