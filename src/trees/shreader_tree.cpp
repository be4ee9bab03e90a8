/*
 * Takes a tree's copy from where it was dropped into the shredder's mouth and down through it.
 * Init hangs the copy under the shredder group and then starts ShredRoutine, which puts the copy
 * on the shredder's list, glides it in local space and lowers it each frame. The shredder stays in
 * view while that list has entries, so the routine takes the copy off it before destroying it.
 */
#include "trees/shreader_tree.h"

#include "economy/big_amount.h"
#include "economy/inventory_manager.h"
#include "input/input_manager.h"
#include "platform/frame_time.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/wiring_check.h"
#include "trees/shreder_manager.h"

namespace mf {
namespace {
// The tilt the copy takes in the shredder group's space, so it tips into the mouth crown first.
constexpr Vector3 kTiltIntoMouth{23.398f, 0, 0};
}  // namespace

void ShreaderTree::Init(double woodAmount) {
    amount = woodAmount;
    if (const InputManager* input = InputManager::Active.Get())
        if (SceneObject* group = input->ShredderGroup.Get()) Object().SetParent(group, true);
    StartRoutine(ShredRoutine());
}

double ShreaderTree::TakeWood() {
    if (woodTaken_) return 0;
    woodTaken_ = true;
    return amount;
}

void ShreaderTree::OnQuitting() {
    const double wood = TakeWood();
    if (InventoryManager* inventory = InventoryManager::Active.Get(); inventory && wood > 0)
        inventory->AddResource(ResourceType::Wood, BigAmount(wood));
}

Routine ShreaderTree::ShredRoutine() {
    ShrederManager* shredder = ShrederManager::Active.Get();
    if (MF_EXPECT_WIRED(shredder, Log(), "shredder, for a plucked tree"))
        shredder->treesToShred.push_back(Handle<SceneObject>(&Object()));
    // Both ends are local positions, so the copy must already hang under the group. Without a
    // mouth the end equals the start and the glide stays in place.
    const Vector3 start = Object().LocalPosition();
    const SceneObject* mouth = shredder ? shredder->ShredPosition.Get() : nullptr;
    const Vector3 end = mouth ? mouth->LocalPosition() : start;
    Object().SetLocalEulerAngles(kTiltIntoMouth);
    for (float t = 0; t < kGlideSeconds; t += Time().SmoothedDeltaTime()) {
        Object().SetLocalPosition(Vector3::Slerp(start, end, t / kGlideSeconds));
        co_await NextFrame{};
    }
    while (Object().ChildCount() > 0) {
        const SceneObject* group = Object().Parent();
        // With a fixed step of 0.02 s the copy sinks 0.55 × 0.02 = 0.011 units a frame, along the
        // group's own down.
        const Vector3 down = (group ? group->Up() : Vector3::Up()) * -(kSinkPerFixedStep * Time().FixedDeltaTime());
        Object().SetPosition(Object().Position() + down);
        co_await NextFrame{};
    }
    if (ShrederManager* live = ShrederManager::Active.Get()) live->Forget(Object());
    GetScene().Destroy(&Object());
}

}  // namespace mf
