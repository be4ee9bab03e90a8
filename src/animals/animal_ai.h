#pragma once
// Idle wandering: an animal idles a moment, picks a random spot close by, walks there over the
// navigation mesh and idles again. The component only chooses destinations and drives the
// animator; the walking agent does the walking. Disabled while the animal is held.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/nav_mesh.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace mf {

class Animator;
class NavAgent;
class SceneObject;

enum class AIState { Idle = 0, Walk = 1 };

class AnimalAI final : public Component {
public:
    static constexpr float kWanderRadius = 1.5f;
    static constexpr float kMinIdleSeconds = 1.5f;
    static constexpr float kMaxIdleSeconds = 2.0f;
    static constexpr const char* kMovingParameter = "Moving";
    // A walk is over once the animal is this many of its agent's stopping distances from the destination.
    static constexpr float kArrivedWithinStoppingDistances = 2;

    RoutineHandle AIroutine;
    // Found on the animal when enabled, unless set with the template.
    Handle<NavAgent> agent;
    Handle<SceneObject> rendTransform;
    Handle<Animator> animator;
    AIState curState = AIState::Idle;

    // A random destination within kWanderRadius of `from` horizontally, at the height the farm
    // uses for it (see the .cpp).
    Vector3 PickDestination(Vector3 from);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    Routine WanderRoutine();
    void FindPartsIfUnset();
    void SettleModel();
    void SetMoving(bool moving);
    bool CanReachDestination();
    bool IsFarFromDestination() const;
    NavAgent* AgentThatCanTellArrival();

    NavPath reachCheck_;  // kept here so the reachability test never touches the heap
};

}  // namespace mf
