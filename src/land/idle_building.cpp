#include "land/idle_building.h"

#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "land/template_pose.h"
#include "platform/frame_time.h"
#include "platform/object_pool.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/wiring_check.h"
#include "presentation/text_particle_controller.h"

namespace mf {

IdleBuilding::IdleBuilding() : func(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBounce)) {}

void IdleBuilding::OnEnabled() {
    // A building never runs two timers, and every enabling starts a full wait.
    StopRoutine(farmRoutine);
    farmRoutine = StartRoutine(FarmRoutine());
}

// A disabled building does not pay: disabling the component alone would leave its routine running.
void IdleBuilding::OnDisabled() { StopRoutine(farmRoutine); }

SceneObject* IdleBuilding::Model() const { return Object().ChildCount() > 0 ? Object().Child(0) : nullptr; }

double IdleBuilding::PayoutAtCurrentLevel() const {
    const MergeManager* roster = MergeManager::Active.Get();
    const double level = MF_EXPECT_WIRED(roster, Log(), "merge manager, for a building's level bonus")
                             ? roster->lastUnlockedAnimalIndex
                             : 0;
    return rewardAmount + rewardAmount * level / 100 * 15;
}

double IdleBuilding::WithJitter(double payout) {
    const float bound = 10.0f * (static_cast<float>(payout) / 100.0f);
    const float jitter = Rng().Range(-bound, bound);
    return (BigAmount(jitter) + BigAmount(payout)).ToDouble();
}

Routine IdleBuilding::FarmRoutine() {
    for (;;) {
        // The level is read before the wait, so a level reached during it pays from the next one.
        const double payout = PayoutAtCurrentLevel();
        co_await WaitSeconds(farmInterval);
        PayOut(WithJitter(payout));
    }
}

void IdleBuilding::PayOut(double payout) {
    const BigAmount amount(payout);
    InventoryManager* inventory = InventoryManager::Active.Get();
    if (MF_EXPECT_WIRED(inventory, Log(), "inventory, for a building's payout"))
        inventory->AddResource(resourceType, amount);
    ShowPayoutText(amount);
    StopRoutine(bounceRoutine_);
    bounceRoutine_ = StartRoutine(BounceRoutine());
    OnPaidOut.Raise(Resource(resourceType, amount));
}

void IdleBuilding::ShowPayoutText(const BigAmount& amount) {
    ObjectPool* pool = GetScene().Service<ObjectPool>();
    SceneObject* model = Model();
    if (!MF_EXPECT_WIRED(pool, Log(), "object pool, for a building's payout text") || !farmVfx || !model) return;
    if (!textRotation_) textRotation_ = ReadTemplatePose(GetScene(), *farmVfx).rotation;
    const Vector3 at = model->Position() + Vector3::Up() * kTextHeightOverModel;
    SceneObject& text = pool->Take(*farmVfx, at, *textRotation_);
    if (auto* floating = text.GetComponent<TextParticleController>()) floating->Init(amount);
    pool->Return(text, kTextSeconds);
}

Routine IdleBuilding::BounceRoutine() {
    SceneObject* model = Model();
    if (!model) co_return;
    const Handle<SceneObject> bouncing(model);
    // Ends without a last assignment, as the ease is a hair short of the rest size by then.
    for (float t = 0; t < kBounceSeconds; t += Time().SmoothedDeltaTime()) {
        if (!bouncing) co_return;
        bouncing->SetLocalScale(func(Vector3::One() * kBounceStartScale, Vector3::One(), t / kBounceSeconds));
        co_await NextFrame{};
    }
}

}  // namespace mf
