/*
 * Carries a resource amount to the inventory, with an optional flight to or from a HUD icon on the
 * way. Init stores the delivery and starts a routine that picks the flight, waits for it frame by
 * frame and then calls Arrive, which bumps the icon, logs the amount, credits it and destroys the
 * chunk. The disable, destroy and quit hooks credit too, so a chunk removed in mid-flight still
 * pays out. The shared delivering_ flag keeps these paths from paying twice.
 */
#include "presentation/broken_chunk.h"

#include <cmath>
#include <cstdio>

#include "economy/big_amount.h"
#include "economy/inventory_manager.h"
#include "math/math_u_canvas.h"
#include "platform/camera.h"
#include "platform/frame_time.h"
#include "platform/quaternion.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui_rect.h"
#include "presentation/in_game_ui_manager.h"

namespace mf {
namespace {

// The icon a flight of this resource aims at (or starts from), and the one that bumps.
UiRect* FlightIcon(const InGameUiManager& hud, ResourceType type) {
    return type == ResourceType::Coins ? hud.coinIconRectTransform.Get() : hud.woodIconRectTransform.Get();
}
UiRect* BumpedIcon(const InGameUiManager& hud, ResourceType type) {
    return type == ResourceType::Coins ? hud.coinIcon.Get() : hud.woodIcon.Get();
}

// A uniformly random rotation (three uniform numbers onto the unit quaternions, evenly spread).
Vector3 RandomEulerAngles(Random& random) {
    constexpr float kTwoPi = 6.28318531f;
    const float u1 = random.Value(), u2 = random.Value() * kTwoPi, u3 = random.Value() * kTwoPi;
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    // The squares of a and b add up to 1, so the quaternion has unit length without normalizing.
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).EulerAngles();
}

}  // namespace

BrokenChunk::BrokenChunk() : func(MathU::GetVector3EasingFunction(MathU::Ease::EaseInOutBack)) {}

void BrokenChunk::Init(ChunkBehaviour behaviour, ResourceType resourceType, SceneObject* target,
                       double resourceAmount) {
    // Must be filled in before the routine starts, because the routine reads its behaviour, type
    // and target from here.
    delivery_ = {behaviour, resourceType, target ? Handle<SceneObject>(target) : Handle<SceneObject>(), resourceAmount};
    delivering_ = true;
    StartRoutine(DeliveryRoutine());
}

Routine BrokenChunk::DeliveryRoutine() {
    const Vector3 startScale = Object().LocalScale() * kStartScaleFactor;
    const bool flies =
        delivery_.behaviour == ChunkBehaviour::SendToUi || delivery_.behaviour == ChunkBehaviour::SendToWorldFromUi;
    const InGameUiManager* hud = InGameUiManager::Active.Get();
    UiRect* icon = flies && hud ? FlightIcon(*hud, delivery_.resourceType) : nullptr;
    // Without a flight, a HUD or an icon, the delivery completes straight away: credited, but with
    // no bump.
    if (!flies || !icon) {
        Arrive(false);
        co_return;
    }
    // Replaces the easing chosen in the constructor before either flight uses it.
    func = MathU::GetVector3EasingFunction(MathU::Ease::EaseOutCubic);
    if (delivery_.behaviour == ChunkBehaviour::SendToUi) {
        co_await FlyToUi(*icon, startScale);
    } else {
        co_await FlyFromUi(*icon, startScale);
    }
    Arrive(true);
}

Routine BrokenChunk::FlyToUi(UiRect& icon, Vector3 startScale) {
    const Vector3 startPos = Object().Position();
    const Vector3 startRot = RandomEulerAngles(Rng());
    const Vector3 targetRot = RandomEulerAngles(Rng());
    const Vector3 targetScale = Vector3::One() * kUiEndScale;
    for (float t = 0; t < kFlightSeconds; t += Time().SmoothedDeltaTime()) {
        const float u = t / kFlightSeconds;
        // Where the chunk flies and how it tumbles only shows on screen, and nothing touches a chunk
        // on its way: a scene that nobody draws skips both. Its timing and size stay the same.
        if (GetScene().IsDrawn()) {
            // The icon's world position is worked out again each frame, so the chunk stays on
            // course when the camera moves.
            if (const Camera* camera = Camera::Main(GetScene()))
                Object().SetPosition(func(startPos, MathU::CanvasToWorldPosition(icon, *camera, kIconDepth), u));
            Object().SetRotation(Quaternion::Euler(func(startRot, targetRot, u)));
        }
        Object().SetLocalScale(func(startScale, targetScale, u));
        co_await NextFrame{};
    }
}

Routine BrokenChunk::FlyFromUi(UiRect& icon, Vector3 startScale) {
    const Camera* camera = Camera::Main(GetScene());
    const Vector3 startPos = camera ? MathU::CanvasToWorldPosition(icon, *camera, kIconDepth) : Object().Position();
    const Vector3 targetScale = Vector3::One() * kWorldEndScale;
    for (float t = 0; t < kFlightSeconds; t += Time().SmoothedDeltaTime()) {
        const float u = t / kFlightSeconds;
        // The target is looked up each frame through its handle; if it is gone, the chunk stops
        // moving but still finishes its timing and scaling.
        if (const SceneObject* target = delivery_.target.Get(); target && GetScene().IsDrawn())
            Object().SetPosition(func(startPos, target->Position(), u));
        Object().SetLocalScale(func(targetScale, startScale, u));
        co_await NextFrame{};
    }
}

void BrokenChunk::Arrive(bool bump) {
    if (bump)
        if (InGameUiManager* hud = InGameUiManager::Active.Get()) hud->BumpUI(BumpedIcon(*hud, delivery_.resourceType));
    char line[40];
    std::snprintf(line, sizeof line, "%.15g", delivery_.resourceAmount);
    Log().Write(line);
    // Credits before Destroy; if the hooks run afterwards, they find the flag already cleared.
    CreditNow();
    GetScene().Destroy(&Object());
}

void BrokenChunk::CreditNow() {
    if (!delivering_) return;
    InventoryManager* inventory = InventoryManager::Active.Get();
    // Leaves delivering_ set when there is no inventory, so a later hook can try again.
    if (!inventory) return;
    // Cleared before AddResource, so a call that leads back here can't credit the amount a second
    // time.
    delivering_ = false;
    inventory->AddResource(delivery_.resourceType, BigAmount(delivery_.resourceAmount));
}

void BrokenChunk::OnDisabled() { CreditNow(); }
void BrokenChunk::OnDestroyed() { CreditNow(); }
void BrokenChunk::OnQuitting() { CreditNow(); }

}  // namespace mf
