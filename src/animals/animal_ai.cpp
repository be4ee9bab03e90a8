#include "animals/animal_ai.h"

#include "platform/animator.h"
#include "platform/nav_agent.h"
#include "platform/random.h"
#include "platform/scene_object.h"

namespace mf {

namespace {

// Rejection sampling keeps the draw uniform over the ball; it takes fewer than two tries on average.
Vector3 RandomPointInUnitBall(Random& random) {
    for (;;) {
        const Vector3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace

Vector3 AnimalAI::PickDestination(Vector3 from) {
    const Vector3 r = RandomPointInUnitBall(Rng());
    // The height is the animal's own plus one and a half times it, as the farm has always done: on
    // ground at height 0 that is the animal's height, and the agent snaps it onto the surface.
    return from + Vector3{r.x, from.y, r.z} * kWanderRadius;
}

void AnimalAI::OnEnabled() {
    FindPartsIfUnset();
    StopRoutine(AIroutine);
    curState = AIState::Idle;
    AIroutine = StartRoutine(WanderRoutine());
}

void AnimalAI::OnDisabled() {
    SettleModel();
    StopRoutine(AIroutine);
    // A held or merging animal is placed by hand; an agent still on its path would walk it away.
    if (NavAgent* a = agent.Get()) a->ResetPath();
}

void AnimalAI::OnDestroyed() {
    SettleModel();
    StopRoutine(AIroutine);
}

void AnimalAI::FindPartsIfUnset() {
    if (!agent) agent = Handle<NavAgent>(GetComponent<NavAgent>());
    if (!rendTransform && Object().ChildCount() > 0) rendTransform = Handle<SceneObject>(Object().Child(0));
    if (!animator) animator = Handle<Animator>(Object().GetComponentInChildren<Animator>(true));
}

void AnimalAI::SettleModel() {
    SceneObject* model = rendTransform.Get();
    if (!model) return;
    model->SetLocalPosition(Vector3::Zero());
    model->SetRotation(Quaternion::Euler(0, 0, 0));
}

void AnimalAI::SetMoving(bool moving) {
    if (Animator* a = animator.Get()) a->SetBool(kMovingParameter, moving);
}

bool AnimalAI::CanReachDestination() {
    const NavAgent* a = agent.Get();
    return a && a->CalculatePath(a->Destination(), reachCheck_);
}

bool AnimalAI::IsFarFromDestination() const {
    const NavAgent* a = agent.Get();
    if (!a) return false;
    return Vector3::Distance(Object().Position(), a->Destination()) >
           kArrivedWithinStoppingDistances * a->stoppingDistance;
}

// The animal's own agent, stepping every frame, tells when the walk is over on the frame it is, so the
// walk need not be looked at every frame. Only the agent and the crowd move a wandering animal, and
// the crowd's push lands before the agent's next step, which measures it.
NavAgent* AnimalAI::AgentThatCanTellArrival() {
    NavAgent* a = agent.Get();
    if (!a || &a->Object() != &Object() || !a->IsActiveAndEnabled() || !AIroutine.IsRunning()) return nullptr;
    return a;
}

Routine AnimalAI::WanderRoutine() {
    for (;;) {
        if (!IsEnabled()) co_return;
        curState = AIState::Idle;
        if (NavAgent* a = agent.Get()) a->ResetPath();
        co_await WaitSeconds(Rng().Range(kMinIdleSeconds, kMaxIdleSeconds));

        NavAgent* a = agent.Get();
        if (!a) continue;  // nothing to walk with: keep idling
        a->SetDestination(PickDestination(Object().Position()));
        while (!CanReachDestination()) {
            if (NavAgent* again = agent.Get()) again->SetDestination(PickDestination(Object().Position()));
            co_await NextFrame{};
        }

        SetMoving(true);
        while (IsFarFromDestination()) {
            curState = AIState::Walk;
            // Nothing turns the model while the animal walks, so once it is upright here it stays so
            // between the looks below.
            if (SceneObject* model = rendTransform.Get()) model->SetLocalRotation(Quaternion::Identity());
            if (NavAgent* walker = AgentThatCanTellArrival()) {
                walker->WakeWhenNear(kArrivedWithinStoppingDistances, AIroutine);
                co_await WaitToBeWoken{};
            } else {
                co_await NextFrame{};
            }
        }
        SetMoving(false);
    }
}

}  // namespace mf
