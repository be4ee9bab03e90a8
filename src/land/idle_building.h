#pragma once
// A building that pays its resource on a fixed timer by itself, more the higher the animal levels
// the player has reached: each payout rises from it as floating text and its model bounces. Its
// first child is its model. Nothing of it is saved: the timer starts over with every start of the
// game, and time the game was not running earns nothing.
#include <optional>

#include "economy/resource.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/quaternion.h"
#include "platform/routine.h"
#include "platform/template.h"

namespace mf {

class SceneObject;

class IdleBuilding : public Component {
public:
    static constexpr float kTextHeightOverModel = 0.75f;
    static constexpr float kTextSeconds = 1.25f;
    static constexpr float kBounceSeconds = 0.35f;
    static constexpr float kBounceStartScale = 1.3f;

    // Editor-set.
    ResourceType resourceType = ResourceType::Coins;
    float farmInterval = 10;  // seconds between payouts
    double rewardAmount = 1;  // the payout before the level bonus and the jitter
    const Template* farmVfx = nullptr;

    RoutineHandle farmRoutine;
    MathU::Vector3EasingFunction func = nullptr;

    // Every payout, as credited; for whoever keeps count.
    Event<Resource> OnPaidOut;

    IdleBuilding();

    // rewardAmount × (1 + 0.15 × the highest animal level reached so far).
    double PayoutAtCurrentLevel() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine FarmRoutine();
    Routine BounceRoutine();
    // ±10 % of the payout, drawn from the scene's random.
    double WithJitter(double payout);
    void PayOut(double payout);
    void ShowPayoutText(const BigAmount& amount);
    SceneObject* Model() const;

    std::optional<Quaternion> textRotation_;  // the reward text template's own, read once
    RoutineHandle bounceRoutine_;
};

}  // namespace mf
