#pragma once
// The input tests' farm: the small test farm (test_farm.h) with only its input manager, a camera
// looking down at the origin with the shredder's mount, a grab layer, things to grab, and a HUD
// panel that takes touches.
#include <string>

#include "input/input_manager.h"
#include "input/interactable.h"
#include "platform/game_world.h"
#include "platform/ui_image.h"
#include "support/test_farm.h"

namespace mf::test {

// Records the grab calls it receives, in order: 'I' OnInteract, 'U' Interacting,
// 'S' OnStopInteracting.
class GrabProbe : public Component, public IInteractable {
public:
    void OnInteract() override { calls += 'I'; }
    void Interacting() override { calls += 'U'; }
    void OnStopInteracting() override { calls += 'S'; }

    std::string calls;
};

struct InputFarm : TestFarm {
    static constexpr Vector3 kCameraStart{0, 10, -6};
    static constexpr float kStartFieldOfView = 75;
    static constexpr Vector3 kCamBounds{20, 4, 16};  // the target stays in x ±10, z ±8
    static constexpr Vector3 kShredderStartLocalPos{0, -3, 4};
    static constexpr Vector3 kShredderMaxLocalPos{0, -1, 2};
    static constexpr Vector3 kShredderTilt{30, 0, 0};
    static constexpr Vector2 kHudPanelSize{200, 200};  // at the bottom-left corner of the screen

    // Builds the scene in `world`; run one frame afterwards so the manager attaches its handlers.
    explicit InputFarm(GameWorld& world);

    // A collider on the grab layer at `at` carrying a GrabProbe on its own object.
    GrabProbe& AddGrabbable(Vector3 at);
    // A collider on the grab layer with nothing to grab.
    SceneObject& AddPlainCollider(Vector3 at, SceneObject* parent = nullptr);
    // An object without a collider, carrying a GrabProbe.
    GrabProbe& AddProbeWithoutCollider(Vector3 at, SceneObject* parent = nullptr);
    // A collider on a layer outside the grab mask, carrying a GrabProbe all the same.
    GrabProbe& AddGrabbableOffMask(Vector3 at);

    GameWorld& world;
    int grabLayer;
    int otherLayer;
    UiImage* hudPanel = nullptr;

private:
    SceneObject& AddBox(const char* name, Vector3 at, int layer, SceneObject* parent = nullptr);
};

}  // namespace mf::test
