/*
 * Slides the shredder in and out, turns its propeller and pays out wood for the copies that pass
 * through. OnEveryFrame compares whether the shredder is wanted with isActive and starts a slide
 * only when the two differ. The copies add themselves to treesToShred, which keeps the shredder in
 * view and drives the propeller. Trigger events on the tree voxel layer start the payout, keep the
 * effects going and remove the copy at the exit, while woodNotYetSent_ links the payout to
 * OnQuitting.
 */
#include "trees/shreder_manager.h"

#include <algorithm>

#include "economy/big_amount.h"
#include "economy/inventory_manager.h"
#include "economy/resource_type.h"
#include "input/input_manager.h"
#include "platform/collider.h"
#include "platform/frame_time.h"
#include "platform/layers.h"
#include "platform/object_pool.h"
#include "platform/particle_system.h"
#include "platform/scene.h"
#include "platform/single_instance.h"
#include "platform/wiring_check.h"
#include "presentation/broken_chunk.h"
#include "presentation/in_game_ui_manager.h"
#include "presentation/vibration_manager.h"
#include "trees/shreader_tree.h"

namespace mf {

ShrederManager::ShrederManager()
    : func(MathU::GetFloatEasingFunction(MathU::Ease::EaseInOutSine)),
      bounceFunc(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBounce)) {}

void ShrederManager::OnCreated() { RegisterActive(Active, this); }

void ShrederManager::OnFirstFrame() {
    // The scene places the shredder where it is in view. That spot must be read before the move to
    // targetPos, or the slides would have no way back.
    startPos = Object().LocalPosition();
    Object().SetLocalPosition(targetPos);
    isActive = false;
    StartRoutine(PropellerRoutine());
}

void ShrederManager::OnEveryFrame() {
    // A copy destroyed by anything but the shredder (the scene ending) reads as gone.
    std::erase_if(treesToShred, [](const Handle<SceneObject>& copy) { return !copy; });
    isShredding = !treesToShred.empty();
    const InputManager* input = InputManager::Active.Get();
    // A dropped tree's copy joins the list inside its Init, before isHoldingTree goes false, so
    // the shredder does not start to leave in between.
    const bool wanted = (input && input->isHoldingTree) || isShredding;
    if (isActive && !wanted) {
        SlideOutOfView();
        isActive = false;
    } else if (!isActive && wanted) {
        SlideIntoView();
        isActive = true;
    }
}

void ShrederManager::OnQuitting() {
    InventoryManager* inventory = InventoryManager::Active.Get();
    // Taking off fifths one by one can leave a tiny rounding remainder, which the threshold keeps
    // from being credited.
    if (inventory && woodNotYetSent_ > 1e-9) inventory->AddResource(ResourceType::Wood, BigAmount(woodNotYetSent_));
    woodNotYetSent_ = 0;
}

void ShrederManager::Forget(const SceneObject& copy) {
    std::erase_if(treesToShred, [&copy](const Handle<SceneObject>& entry) { return entry.Get() == &copy; });
}

// ---- Sliding in and out ------------------------------------------------------------------------

void ShrederManager::SlideIntoView() {
    // Ends a slide still under way, so that two routines do not both write the position.
    StopRoutine(shredderRoutine);
    shredderRoutine = StartRoutine(SlideRoutine(targetPos, startPos));
    if (InGameUiManager* hud = InGameUiManager::Active.Get()) hud->HideButton();
}

void ShrederManager::SlideOutOfView() {
    StopRoutine(shredderRoutine);
    shredderRoutine = StartRoutine(SlideRoutine(startPos, targetPos));
    PlayParticles(false);
    if (InGameUiManager* hud = InGameUiManager::Active.Get()) hud->ShowButton();
}

Routine ShrederManager::SlideRoutine(Vector3 from, Vector3 to) {
    for (float t = 0; t < kSlideSeconds; t += Time().SmoothedDeltaTime()) {
        Object().SetLocalPosition(bounceFunc(from, to, t / kSlideSeconds));
        co_await NextFrame{};
    }
    // The loop ends before the ease is evaluated at 1, so the end position is set outright.
    Object().SetLocalPosition(to);
}

Routine ShrederManager::PropellerRoutine() {
    float t = 0;
    while (true) {
        // The propeller is only looked at: a scene that nobody draws leaves it still, and this
        // looks again now and then instead of stepping every frame.
        if (!GetScene().IsDrawn()) {
            co_await WaitSeconds(kUndrawnPropellerLookSeconds);
            continue;
        }
        const float dt = Time().SmoothedDeltaTime();
        // t is a place on the ramp, not a running time: it climbs while copies are listed and
        // falls back when none are. At 0.225 s of 0.45 the sine ease is at half, so the default
        // 1250 gives 625 degrees a second.
        t = std::clamp(treesToShred.empty() ? t - dt : t + dt, 0.0f, kPropellerRampSeconds);
        if (SceneObject* propeller = propellerRoot.Get()) {
            const float speed = func(0, rotationSpeedInAngles, t / kPropellerRampSeconds);
            propeller->SetLocalRotation(propeller->LocalRotation() * Quaternion::AngleAxis(speed * dt, Vector3::Up()));
        }
        co_await NextFrame{};
    }
}

// ---- The trigger volume ------------------------------------------------------------------------

bool ShrederManager::IsTreeVoxel(const Collider& other) const {
    return other.Object().Layer() == Layers::NameToLayer(kTreeVoxelLayer);
}

void ShrederManager::OnTriggerEntered(Collider& other) {
    if (!IsTreeVoxel(other)) return;
    // The routine runs on the shredder and gets the amount by value, so the payout goes on after
    // the copy is destroyed.
    if (const ShreaderTree* copy = other.Object().GetComponent<ShreaderTree>())
        StartRoutine(SpawnInSequence(copy->amount));
}

void ShrederManager::OnTriggerStayed(Collider& other) {
    if (!IsTreeVoxel(other)) return;
    PlayParticles(true);
    VibrationManager::Request(HapticKind::LightImpact, Log(), "vibration manager, for the shredder's haptics");
}

void ShrederManager::OnTriggerLeft(Collider& other) {
    if (!IsTreeVoxel(other)) return;
    PlayParticles(false);
    Forget(other.Object());
    GetScene().Destroy(&other.Object());
}

void ShrederManager::PlayParticles(bool play) {
    SceneObject* vfx = shreddVFX.Get();
    ParticleSystem* particles = vfx ? vfx->GetComponent<ParticleSystem>() : nullptr;
    if (!particles) return;
    if (!play) {
        particles->Stop();
    } else if (!particles->IsPlaying()) {
        particles->Play();
    }
}

// Five chunks of a fifth each, the waits between them doubling from 0.02 s: about 0.62 s in all.
Routine ShrederManager::SpawnInSequence(double amount) {
    const double chunkAmount = amount / kChunksPerTree;
    // The whole amount is pending before the first wait, and a fifth comes off at each chunk's
    // turn: of 100 wood, 60 is still pending after two chunks.
    woodNotYetSent_ += amount;
    float wait = kFirstChunkWait;
    for (int i = 0; i < kChunksPerTree; ++i) {
        co_await WaitSeconds(wait);
        wait *= 2;
        woodNotYetSent_ -= chunkAmount;
        ObjectPool* pool = GetScene().Service<ObjectPool>();
        if (MF_EXPECT_WIRED(pool, Log(), "object pool, for the wood chunks") && logObj) {
            SceneObject& chunk = pool->Take(*logObj, Object().Position(), Quaternion::Identity());
            if (BrokenChunk* flight = chunk.GetComponent<BrokenChunk>())
                flight->Init(ChunkBehaviour::SendToUi, ResourceType::Wood, nullptr, chunkAmount);
        }
        co_await NextFrame{};
    }
}

}  // namespace mf
