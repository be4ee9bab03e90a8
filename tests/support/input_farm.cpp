/*
 * Builds the scene for the input tests on top of the shared test farm, then adds a HUD panel and
 * offers helpers that place objects to grab. The layers are registered first, since the layout's
 * interactable mask is made from the grab layer. The helpers vary one condition at a time:
 * collider, probe or layer.
 */
#include "support/input_farm.h"

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/layers.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_rect.h"

namespace mf::test {

namespace {

// Leaves only the input manager switched on and clears the tiles, so nothing else in the farm
// reacts to touches. The start, limit and tilt of the shredder come from InputFarm's constants,
// which lets tests compare against the same values.
TestFarmOptions InputLayout(int grabLayer) {
    TestFarmOptions options;
    options.managers = {.haptics = false, .inventory = false, .tiles = false, .roster = false, .input = true};
    options.masks = {};
    options.masks.interactable = LayerMask::Of(grabLayer);
    options.tiles.clear();
    options.camera = {.position = InputFarm::kCameraStart,
                      .fieldOfView = InputFarm::kStartFieldOfView,
                      .shredderMount = true,
                      .shredderLocalPosition = InputFarm::kShredderStartLocalPos};
    options.camBounds = InputFarm::kCamBounds;
    options.tune = [](const farm_wiring::Managers& managers) {
        managers.input->shrederGroupStartLocalPos = InputFarm::kShredderStartLocalPos;
        managers.input->shrederGroupMaxLocalPos = InputFarm::kShredderMaxLocalPos;
        managers.input->shredModelTargetRot = InputFarm::kShredderTilt;
    };
    return options;
}

}  // namespace

InputFarm::InputFarm(GameWorld& world_)
    : world(world_), grabLayer(Layers::Register("Input Test Grab")), otherLayer(Layers::Register("Input Test Other")) {
    Scene& built = world.GetScene();
    // Assigns only the TestFarm part of this object; world and the two layers keep the values from
    // the initialiser list.
    static_cast<TestFarm&>(*this) = BuildTestFarm(built, FarmRecipes{}, InputLayout(grabLayer));

    SceneObject& canvas = built.CreateObject("hud");
    // The canvas takes the size of the test screen, so the panel's size is in screen pixels.
    canvas.AddComponent<UiCanvas>(Vector2{built.Screen().width, built.Screen().height});
    SceneObject& panel = built.CreateObject("panel", &canvas);
    panel.AddComponent<UiRect>().Place({0, 0}, {0, 0}, {0, 0}, {0, 0}, kHudPanelSize);
    hudPanel = &panel.AddComponent<UiImage>();
}

SceneObject& InputFarm::AddBox(const char* name, Vector3 at, int layer, SceneObject* parent) {
    SceneObject& object = world.GetScene().CreateObject(name, parent);
    object.SetPosition(at);
    object.SetLayer(layer);
    object.AddComponent<BoxCollider>().size = Vector3(2, 2, 2);
    return object;
}

// The probe sits on the object that has the collider, so a hit on the box finds it without looking
// at parents.
GrabProbe& InputFarm::AddGrabbable(Vector3 at) { return AddBox("grabbable", at, grabLayer).AddComponent<GrabProbe>(); }

SceneObject& InputFarm::AddPlainCollider(Vector3 at, SceneObject* parent) {
    return AddBox("plain", at, grabLayer, parent);
}

GrabProbe& InputFarm::AddProbeWithoutCollider(Vector3 at, SceneObject* parent) {
    SceneObject& object = world.GetScene().CreateObject("probe only", parent);
    object.SetPosition(at);
    object.SetLayer(grabLayer);
    return object.AddComponent<GrabProbe>();
}

// Differs from AddGrabbable only in its layer, so a test that sees no calls here can put it down
// to the mask.
GrabProbe& InputFarm::AddGrabbableOffMask(Vector3 at) {
    return AddBox("off mask", at, otherLayer).AddComponent<GrabProbe>();
}

}  // namespace mf::test
