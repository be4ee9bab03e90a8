#pragma once
// A small model that carries an amount of a resource and delivers it with a flight: it tumbles and
// shrinks on its way to the resource's counter on the HUD (or grows out of the counter on its way to
// a spot in the world), makes the counter's icon bump, and only then credits the amount.
//
// A chunk that stops before it arrives (the game quits, or the chunk is disabled or destroyed while
// the inventory is still there) credits its amount at that moment, without the show: wood that was
// shredded is never lost on the way to the counter.
#include "economy/resource_type.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/vector.h"
#include "presentation/chunk_behaviour.h"

namespace mf {

class SceneObject;
class UiRect;

class BrokenChunk : public Component {
public:
    static constexpr float kFlightSeconds = 0.75f;
    static constexpr float kStartScaleFactor = 1.75f;
    static constexpr float kUiEndScale = 0.015f;
    static constexpr float kWorldEndScale = 0.05f;
    // How far in front of the camera, beyond the icon's depth, a flight ends or starts.
    static constexpr float kIconDepth = 1.25f;

    MathU::Vector3EasingFunction func = nullptr;

    BrokenChunk();

    void Init(ChunkBehaviour behaviour, ResourceType resourceType, SceneObject* target, double resourceAmount);

    // Started and not yet credited.
    bool IsDelivering() const { return delivering_; }

protected:
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnQuitting() override;

private:
    struct Delivery {
        ChunkBehaviour behaviour = ChunkBehaviour::SendToUi;
        ResourceType resourceType = ResourceType::Coins;
        Handle<SceneObject> target;
        double resourceAmount = 0;
    };
    Routine DeliveryRoutine();
    Routine FlyToUi(UiRect& icon, Vector3 startScale);
    Routine FlyFromUi(UiRect& icon, Vector3 startScale);
    void Arrive(bool bump);
    void CreditNow();

    Delivery delivery_;
    bool delivering_ = false;
};

}  // namespace mf
