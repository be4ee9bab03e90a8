#pragma once
// A small scene for the input tests: a camera looking down at the origin, an input manager with
// its masks and a shredder group, things to grab, and a HUD panel that takes touches.
#include <string>

#include "input/input_manager.h"
#include "input/interactable.h"
#include "platform/game_world.h"
#include "platform/ui_image.h"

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

struct InputFarm {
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
    // Where the camera sees a world point now, in pixels.
    Vector2 ScreenPointOf(Vector3 world) const;

    GameWorld& world;
    int grabLayer;
    int otherLayer;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    InputManager* input = nullptr;
    SceneObject* shredderGroup = nullptr;
    SceneObject* shredderModel = nullptr;
    UiImage* hudPanel = nullptr;

private:
    SceneObject& AddBox(const char* name, Vector3 at, int layer, SceneObject* parent = nullptr);
};

}  // namespace mf::test
