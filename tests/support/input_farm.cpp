#include "support/input_farm.h"

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/layers.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_rect.h"

namespace mf::test {

InputFarm::InputFarm(GameWorld& world_)
    : world(world_), grabLayer(Layers::Register("Input Test Grab")), otherLayer(Layers::Register("Input Test Other")) {
    Scene& scene = world.GetScene();

    cameraObject = &scene.CreateObject("camera");
    cameraObject->SetPosition(kCameraStart);
    cameraObject->LookAt({0, 0, 0});
    camera = &cameraObject->AddComponent<Camera>();
    camera->fieldOfView = kStartFieldOfView;

    shredderGroup = &scene.CreateObject("shredder group", cameraObject);
    shredderGroup->SetLocalPosition(kShredderStartLocalPos);
    shredderModel = &scene.CreateObject("shredder model", shredderGroup);

    SceneObject& inputObject = scene.CreateObject("input", nullptr, false);
    input = &inputObject.AddComponent<InputManager>();
    input->camBounds = kCamBounds;
    input->interactableMask = LayerMask::Of(grabLayer);
    input->cameraTransform = cameraObject;
    input->cam = camera;
    input->ShredderGroup = shredderGroup;
    input->shrederModel = shredderModel;
    input->shrederGroupStartLocalPos = kShredderStartLocalPos;
    input->shrederGroupMaxLocalPos = kShredderMaxLocalPos;
    input->shredModelTargetRot = kShredderTilt;
    inputObject.SetActive(true);

    SceneObject& hud = scene.CreateObject("hud");
    hud.AddComponent<UiCanvas>(Vector2{scene.Screen().width, scene.Screen().height});
    SceneObject& panel = scene.CreateObject("panel", &hud);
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

GrabProbe& InputFarm::AddGrabbableOffMask(Vector3 at) {
    return AddBox("off mask", at, otherLayer).AddComponent<GrabProbe>();
}

Vector2 InputFarm::ScreenPointOf(Vector3 world_) const {
    const Vector3 screen = camera->WorldToScreenPoint(world_);
    return {screen.x, screen.y};
}

}  // namespace mf::test
