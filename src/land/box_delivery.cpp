// The flight of a new box from the pipe's mouth to its spot on the tile: a high arc that bounces
// as it lands, a tumble from a quarter turn back to upright, and smoke puffs at the bounces.
#include <cmath>

#include "land/template_pose.h"
#include "land/tile_manager.h"
#include "math/math_u_curves.h"
#include "platform/frame_time.h"
#include "platform/object_pool.h"
#include "platform/scene.h"
#include "platform/wiring_check.h"

namespace mf {
namespace {

constexpr float kFlightSeconds = 1.75f;
constexpr float kSettleHeight = 0.073f;     // the box rests this far above the floor spot
constexpr float kArcHeight = 1.5f;          // both control points stand this high
constexpr float kEaseSwitchSeconds = 0.2f;  // the gentle start hands over to the bounce here
constexpr float kFullSizeSeconds = 0.25f;
constexpr float kStartSizeFactor = 0.85f;
constexpr float kPuffHeightTolerance = 0.05f;
constexpr float kPuffDrop = 0.275f;
constexpr float kPuffShrink = 0.01f;
constexpr float kPuffSeconds = 1.5f;

}  // namespace

Routine TileManager::SpawnBoxFromPipeRoutine(Handle<SceneObject> box, Vector3 targetFloorPos) {
    const Vector3 startPosition = box->Position();
    const Vector3 targetScale = box->LocalScale();
    box->SetLocalScale(targetScale * kStartSizeFactor);
    const Vector3 targetPosition = targetFloorPos + Vector3{0, kSettleHeight, 0};
    const Vector3 targetRotation = box->EulerAngles();
    const float tumble = Rng().Range(0, 2) == 0 ? 90.0f : -90.0f;
    const Vector3 startRotation = targetRotation + Vector3{0, 0, tumble};
    const Vector3 firstControl = startPosition + Vector3::Up() * kArcHeight;
    const Vector3 secondControl = targetPosition + Vector3::Up() * kArcHeight;
    ReadSmokePose();
    Vector3 puffScale = smokeScale_;

    float t = 0;
    for (;;) {
        SceneObject* flying = box.Get();
        // The player may pop the box in flight, which destroys it.
        if (t >= kFlightSeconds || !flying) {
            if (flying) flying->SetPosition(targetPosition);
            co_return;
        }
        t += Time().SmoothedDeltaTime();
        const MathU::FloatEasingFunction progressEase = t < kEaseSwitchSeconds ? funcFloatExpo : funcFloat;
        const float progress = progressEase(0, 1, t / kFlightSeconds);
        flying->SetPosition(MathU::Blerp(startPosition, targetPosition, firstControl, secondControl, progress));
        flying->SetRotation(Quaternion::Euler(funcD(startRotation, targetRotation, t / kFlightSeconds)));
        if (t > kFullSizeSeconds) flying->SetLocalScale(targetScale);
        const bool atPipeHeight = std::fabs(flying->Position().y - startPosition.y) < kPuffHeightTolerance;
        if (atPipeHeight && t > 0.25f * kFlightSeconds && t < 0.9f * kFlightSeconds)
            PuffSmoke(flying->Position(), puffScale);
        co_await NextFrame{};
    }
}

void TileManager::PuffSmoke(Vector3 boxPosition, Vector3& puffScale) {
    ObjectPool* pool = GetScene().Service<ObjectPool>();
    if (!MF_EXPECT_WIRED(pool, Log(), "object pool, for the smoke puffs") || !smokePart) return;
    SceneObject& puff = pool->Take(*smokePart, boxPosition - Vector3::Up() * kPuffDrop, smokeRotation_);
    puff.SetLocalScale(puffScale);
    puffScale -= Vector3::One() * kPuffShrink;
    pool->Return(puff, kPuffSeconds);
}

void TileManager::ReadSmokePose() {
    if (!smokePart || smokePoseOf_ == smokePart) return;
    const TemplatePose pose = ReadTemplatePose(GetScene(), *smokePart);
    smokeScale_ = pose.scale;
    smokeRotation_ = pose.rotation;
    smokePoseOf_ = smokePart;
}

}  // namespace mf
