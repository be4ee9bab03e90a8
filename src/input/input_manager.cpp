/*
 * Finger and wheel events either feed the held object or shift two targets, camTarget and
 * targetZoom; the frame steps then glide the camera, the field of view and the shredder towards
 * them. A touch goes from HandleFingerDown through TryGrab to Grab, and the held object then takes
 * the updates that would otherwise pan or pinch, until Release. The glides carry their rates from
 * frame to frame in fVel, shredVel, shredRotVel and smoothVel. OnFirstFrame must run before input
 * counts, as it hooks up the events and seeds the camera target.
 */
#include "input/input_manager.h"

#include <algorithm>
#include <cstring>

#include "math/math_u_interpolation.h"
#include "math/math_u_rotation.h"
#include "math/scalar_math.h"
#include "platform/scene.h"
#include "platform/single_instance.h"
#include "platform/touch.h"
#include "platform/wiring_check.h"

namespace mf {

namespace {
// Gives the Vector3 form of SmoothDamp a name of its own, so it can be handed to Glide as the
// step.
Vector3 SmoothPosition(Vector3 at, Vector3 to, Vector3& rate, float time, float dt) {
    return SmoothDamp(at, to, rate, time, dt);
}
}  // namespace

// Takes the first live match in component order. The owner is written only on success, so callers
// preset it.
IInteractable* FindInteractableOn(const SceneObject& object, Component** owner) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* interactable = dynamic_cast<IInteractable*>(component.get())) {
            if (owner) *owner = component.get();
            return interactable;
        }
    }
    return nullptr;
}

// The raw pointer cannot tell that its object died, so the owner's handle is tested first. Read
// the held object through here, not from the field.
IInteractable* InputManager::CurrentInteractable() const { return currentOwner_ ? currentInteractable_ : nullptr; }

void InputManager::UpdateCamPosition(Vector3 dir) {
    const float step = Time().SmoothedDeltaTime() * sensitivity * kEdgeScrollFactor;
    camTarget.x -= dir.x * step;
    camTarget.z -= dir.z * step;
}

void InputManager::SetCamPosition(Vector3 position) { camTarget = position; }

void InputManager::OnCreated() { RegisterActive(Active, this); }

void InputManager::OnFirstFrame() {
    touch_ = GetScene().Service<TouchInput>();
    if (MF_EXPECT_WIRED(touch_, Log(), "touch input, for the fingers")) {
        touch_->OnFingerDown.Add(this, &InputManager::HandleFingerDown);
        touch_->OnFingerUpdate.Add(this, &InputManager::HandleFingerUpdate);
        touch_->OnFingerUp.Add(this, &InputManager::HandleFingerUp);
        touch_->OnWheel.Add(this, &InputManager::HandleWheel);
    }
    // The model's pose at start becomes its tilt at the closest zoom; shredModelTargetRot gives
    // the other end.
    if (shrederModel) startQua = shrederModel->LocalRotation();
    targetQua = Quaternion::Euler(shredModelTargetRot);
    // Without this the camera would glide away from where the scene placed it.
    if (cameraTransform) camTarget = cameraTransform->Position();
}

void InputManager::OnDestroyed() {
    // The touch input leaves with the scene; only detach while it is still the scene's.
    if (touch_ && GetScene().Service<TouchInput>() == touch_) {
        touch_->OnFingerDown.Remove(this, &InputManager::HandleFingerDown);
        touch_->OnFingerUpdate.Remove(this, &InputManager::HandleFingerUpdate);
        touch_->OnFingerUp.Remove(this, &InputManager::HandleFingerUp);
        touch_->OnWheel.Remove(this, &InputManager::HandleWheel);
    }
    touch_ = nullptr;
}

// --- fingers ---

void InputManager::HandleFingerDown(Finger& finger) {
    if (finger.IsOverUi()) return;
    RememberTouchPosition(finger);
    if (touch_ && touch_->FingerCount() >= 2) {
        // A second finger starts a pinch; it never grabs anything.
        startPinchLength = Vector2::Distance(finger0TouchPos, finger1TouchPos);
        // An object the first finger already holds stays held, and HandleFingerUpdate keeps
        // feeding it instead of pinching.
        return;
    }
    TryGrab(finger);
}

void InputManager::RememberTouchPosition(const Finger& finger) {
    if (finger.index == 0)
        finger0TouchPos = finger.position;
    else if (finger.index == 1)
        finger1TouchPos = finger.position;
}

void InputManager::TryGrab(const Finger& finger) {
    const std::optional<Ray> cameraRay = finger.CameraRay();
    if (!cameraRay) return;
    ray = *cameraRay;
    PhysicsWorld* physics = GetScene().Service<PhysicsWorld>();
    const bool hitSomething = MF_EXPECT_WIRED(physics, Log(), "physics world, for the touch ray") &&
                              physics->Raycast(ray, hit, kInteractRayDistance, interactableMask);
    if (!hitSomething) {
        // Drops the previous touch's result, so a miss does not leave an older object in hit.
        hit = RaycastHit{};
        Log().Write("CamScroll");
        return;
    }
    SceneObject* object = hit.Object();
    Component* owner = nullptr;
    if (IInteractable* interactable = object ? FindInteractableOn(*object, &owner) : nullptr)
        Grab(*owner, *interactable);
}

// The held state is set before the call, so OnInteract already finds its object current.
void InputManager::Grab(Component& owner, IInteractable& interactable) {
    currentOwner_ = Handle<Component>(&owner);
    currentInteractable_ = &interactable;
    interactable.OnInteract();
}

void InputManager::HandleFingerUpdate(Finger& finger) {
    if (finger.IsOverUi()) return;
    if (IInteractable* held = CurrentInteractable()) {
        held->Interacting();
        return;
    }
    if (!touch_ || touch_->FingerCount() <= 1)
        PanCamera(finger);
    else
        PinchStep();
}

// The target moves against the finger; vertical screen motion maps to world Z, and the height is
// left alone.
void InputManager::PanCamera(const Finger& finger) {
    const float step = Time().SmoothedDeltaTime() * sensitivity;
    camTarget.x -= finger.scaledDelta.x * step;
    camTarget.z -= finger.scaledDelta.y * step;
}

// The caller ensures touch_ is set and two fingers are down. With startPinchLength 200, a distance
// of 220 and a zoomPerPixel of 0.001, targetZoom drops by 0.02 degrees. It may pass its limits
// here until ClampZoom runs.
void InputManager::PinchStep() {
    const auto& fingers = touch_->Fingers();
    const float distance = Vector2::Distance(fingers[0]->position, fingers[1]->position);
    const float zoomPerPixel = Time().SmoothedDeltaTime() * zoomSpeed;
    // Spreading the fingers zooms in, which is a narrower field of view.
    if (distance > startPinchLength + kPinchDeadZone)
        targetZoom -= (distance - startPinchLength) * zoomPerPixel;
    else if (distance < startPinchLength - kPinchDeadZone)
        targetZoom += (startPinchLength - distance) * zoomPerPixel;
    // The reference moves even inside the dead zone, so small steps do not add up, and a second
    // update with unchanged finger positions zooms no further.
    startPinchLength = distance;
}

void InputManager::HandleFingerUp(Finger& /*finger*/) {
    // No over-HUD test here: a held object must always be let go.
    Release();
}

// From 62, one notch at the default step of 4 asks for 58 and gets 60.
void InputManager::HandleWheel(float notches) {
    if (CurrentInteractable()) return;  // a held animal or tree keeps the view it was picked up in
    // Clamped at once, so spinning past a limit does not bank zoom the other way must undo first.
    targetZoom = std::clamp(targetZoom - notches * wheelZoomStep, kClosestZoom, kWidestZoom);
}

// The pointer is fetched before clearing loses it, and the callback comes last, so
// OnStopInteracting finds nothing held. An object destroyed while held gets no call.
void InputManager::Release() {
    IInteractable* held = CurrentInteractable();
    currentOwner_.Reset();
    currentInteractable_ = nullptr;
    if (held) held->OnStopInteracting();
}

// --- every frame ---

void InputManager::OnEveryFrame() {
    // The steps are skipped only if the last run changed nothing and this snapshot equals the one
    // it left. The frame's duration is part of the snapshot, so a frame of another length runs
    // them again.
    const ViewState found = ReadViewState();
    if (viewAtRest_ && std::memcmp(&found, &restingView_, sizeof found) == 0) return;
    RunViewSteps();
    restingView_ = ReadViewState();
    viewAtRest_ = std::memcmp(&found, &restingView_, sizeof found) == 0;
}

// Whatever the steps read must be copied here: a value left out could change while the view rests,
// and the steps would not run for it.
InputManager::ViewState InputManager::ReadViewState() const {
    ViewState view;
    const Camera* camera = cam.Get();
    const SceneObject* group = ShredderGroup.Get();
    const SceneObject* model = shrederModel.Get();
    const SceneObject* rig = cameraTransform.Get();
    view.cam = camera, view.shredderGroup = group, view.shredderModel = model, view.cameraTransform = rig;
    view.targetZoom = targetZoom, view.fieldOfView = camera ? camera->fieldOfView : 0, view.fVel = fVel;
    view.shrederRemap = shrederRemap, view.smoothTime = smoothTime, view.deltaTime = Time().DeltaTime();
    if (group) view.groupPosition = group->LocalPosition();
    view.shredVel = shredVel, view.groupStart = shrederGroupStartLocalPos, view.groupMax = shrederGroupMaxLocalPos;
    if (model) view.modelRotation = model->LocalRotation();
    view.shredRotVel = shredRotVel, view.startQua = startQua, view.targetQua = targetQua;
    if (rig) view.cameraPosition = rig->Position();
    view.camTarget = camTarget, view.smoothVel = smoothVel, view.centre = Object().Position(),
    view.camBounds = camBounds;
    return view;
}

// The order matters: the zoom is clamped before the glides and the remap use it, and the remap
// comes before the two shredder steps that read it.
void InputManager::RunViewSteps() {
    ClampZoom();
    GlideFieldOfView();
    // A targetZoom of 75 gives 0.5. This follows the target, not the gliding field of view, so the
    // shredder does not wait for the lens.
    shrederRemap = MathU::Remap(kClosestZoom, kWidestZoom, 1, 0, targetZoom);
    PlaceShredderGroup();
    TiltShredderModel();
    GlideCamera();
    ClampCamTarget();
}

// Also lifts the initial targetZoom of 0 to 60, so an untouched view heads for the closest zoom.
void InputManager::ClampZoom() { targetZoom = std::clamp(targetZoom, kClosestZoom, kWidestZoom); }

void InputManager::GlideFieldOfView() {
    if (!cam) return;
    cam->fieldOfView = zoomGlide_.Glide(
        cam->fieldOfView, targetZoom, fVel, smoothTime, Time().DeltaTime(),
        [](float at, float to, float& rate, float time, float dt) { return SmoothDamp(at, to, rate, time, dt); });
}

void InputManager::PlaceShredderGroup() {
    if (!ShredderGroup) return;
    const float zoomedIn = Clamp01(shrederRemap);
    const Vector3 target = shrederGroupStartLocalPos + (shrederGroupMaxLocalPos - shrederGroupStartLocalPos) * zoomedIn;
    ShredderGroup->SetLocalPosition(shredderGlide_.Glide(ShredderGroup->LocalPosition(), target, shredVel, smoothTime,
                                                         Time().DeltaTime(), SmoothPosition));
}

void InputManager::TiltShredderModel() {
    if (!shrederModel) return;
    const Quaternion target = Quaternion::Lerp(targetQua, startQua, Clamp01(shrederRemap));
    shrederModel->SetLocalRotation(tiltGlide_.Glide(shrederModel->LocalRotation(), target, shredRotVel, smoothTime,
                                                    Time().DeltaTime(), MathU::RotationSmoothDamp));
}

// Height glides too. The target is clamped only after this step, so one set outside the bounds can
// pull the camera for a frame.
void InputManager::GlideCamera() {
    if (!cameraTransform) return;
    cameraTransform->SetPosition(cameraGlide_.Glide(cameraTransform->Position(), camTarget, smoothVel, smoothTime,
                                                    Time().DeltaTime(), SmoothPosition));
}

// With a centre x of 10 and a width of 8, x stays within 6 to 14; a width of -8 pins it at 14.
// Height is not limited.
void InputManager::ClampCamTarget() {
    const Vector3 centre = Object().Position();
    const float halfWidth = camBounds.x / 2, halfDepth = camBounds.z / 2;
    // min/max rather than clamp, so a bounds size set negative by mistake cannot misbehave.
    camTarget.x = std::max(centre.x - halfWidth, std::min(camTarget.x, centre.x + halfWidth));
    camTarget.z = std::max(centre.z - halfDepth, std::min(camTarget.z, centre.z + halfDepth));
}

}  // namespace mf
