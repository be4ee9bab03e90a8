#pragma once
// Turns touches into game actions. A single finger going down casts a ray from the main camera; if
// it hits an object that carries an IInteractable, that object is grabbed and fed every finger
// update until a finger lifts. With nothing grabbed, one finger pans the camera and two fingers
// pinch-zoom it through the field of view. Every frame the camera glides towards its target, the
// target is kept inside a rectangle, and the shredder group slides and tilts with the zoom.
//
// It also publishes what the rest of the game reads: the layer masks of every ray cast and overlap
// test, whether a tree or an animal is being held, two tree events, the shredder group and the
// tree-pull sensitivity.
#include "input/interactable.h"
#include "input/kept_glide.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/layers.h"
#include "platform/physics_world.h"
#include "platform/quaternion.h"
#include "platform/ray.h"
#include "platform/vector.h"

namespace mf {

struct Finger;
class MergeAnimal;
class SceneObject;
class TouchInput;

class InputManager : public Component {
public:
    static inline Handle<InputManager> Active;

    // How far the touch-down ray reaches.
    static constexpr float kInteractRayDistance = 225;
    // A pinch step must change the finger distance by more than this many pixels to zoom.
    static constexpr float kPinchDeadZone = 5;
    // The field of view the pinch moves between, in degrees: closest and widest zoom.
    static constexpr float kClosestZoom = 60;
    static constexpr float kWidestZoom = 90;
    // UpdateCamPosition scrolls this many times faster than a finger pan of the same size.
    static constexpr float kEdgeScrollFactor = 10;

    // The last single-finger touch-down ray and what it hit.
    Ray ray;
    RaycastHit hit;

    // Editor-set. The camera target stays inside a rectangle centred on this component's position:
    // x its width along world X, z its depth along world Z (y is for the editor's drawing only).
    Vector3 camBounds;
    LayerMask interactableMask;
    LayerMask treeMask;
    LayerMask animalMask;
    LayerMask planeMask;        // the invisible plane a pulled tree follows
    LayerMask animalPlaneMask;  // the invisible plane a dragged animal follows
    LayerMask shrederMask;      // the shredder's drop zone
    LayerMask groundMask;       // editor value only; nothing reads it
    LayerMask boxMask;
    float sensitivity = 1;                // camera pan speed factor
    Handle<SceneObject> cameraTransform;  // moved to pan: the camera or its rig
    Handle<SceneObject> ShredderGroup;    // plucked trees are re-parented under it
    Vector3 shrederGroupStartLocalPos;    // at the widest zoom
    Vector3 shrederGroupMaxLocalPos;      // at the closest zoom
    Vector3 shredModelTargetRot;          // Euler degrees of the model's tilt at the widest zoom
    Handle<SceneObject> shrederModel;
    float treePullSensitivity = 1;
    // Seconds every glide of this component takes, roughly (0.05 to 1.25).
    float smoothTime = 0.15f;
    // Degrees of field of view per pixel of pinch per second (0.01 to 0.05).
    float zoomSpeed = 0.05f;
    // Degrees of field of view one notch of a desktop's wheel zooms by. A touch pinch moves the
    // view by a fraction of a degree per step; a wheel has no fingers to spread, so it takes
    // steps big enough to see.
    float wheelZoomStep = 4;
    Handle<Camera> cam;

    // Published holding state, written by the trees and animals.
    bool isHoldingTree = false;
    bool isHoldingAnimal = false;
    Handle<MergeAnimal> holdingAnimal;
    Event<> OnTreePickedUp;
    Event<> OnTreePutDown;

    // Run-time state.
    Quaternion startQua;
    Quaternion targetQua;
    float shrederRemap = 0;  // 1 at field of view 60, 0 at 90
    float startPinchLength = 0;
    float targetZoom = 0;  // clamped into 60..90 on the first frame
    Vector2 finger0TouchPos;
    Vector2 finger1TouchPos;
    float fVel = 0;
    Vector3 shredVel;
    Quaternion shredRotVel{0, 0, 0, 0};
    Vector3 camTarget;
    Vector3 smoothVel;

    // The object being held, or nullptr. An object whose component is destroyed while held reads
    // as nothing held.
    IInteractable* CurrentInteractable() const;

    // Nudges the camera target against `dir` (x and z only): the edge scroll of a dragged animal.
    void UpdateCamPosition(Vector3 dir);
    // The camera glides to `position`, height included.
    void SetCamPosition(Vector3 position);

    void HandleFingerDown(Finger& finger);
    void HandleFingerUpdate(Finger& finger);
    void HandleFingerUp(Finger& finger);
    // Positive notches zoom in, as spreading the fingers does.
    void HandleWheel(float notches);

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnEveryFrame() override;
    void OnDestroyed() override;

private:
    void RememberTouchPosition(const Finger& finger);
    void TryGrab(const Finger& finger);
    void Grab(Component& owner, IInteractable& interactable);
    void Release();
    void PanCamera(const Finger& finger);
    void PinchStep();

    // Everything the frame's steps read, and so everything they write, as a frame found it or left
    // it: the objects by address, their state by value. It has no padding, so two of them compare
    // as bytes, bit for bit.
    struct ViewState {
        const void* cam = nullptr;
        const void* shredderGroup = nullptr;
        const void* shredderModel = nullptr;
        const void* cameraTransform = nullptr;
        float targetZoom = 0, fieldOfView = 0, fVel = 0, shrederRemap = 0, smoothTime = 0, deltaTime = 0;
        Vector3 groupPosition, shredVel, groupStart, groupMax;
        Quaternion modelRotation, shredRotVel, startQua, targetQua;
        Vector3 cameraPosition, camTarget, smoothVel, centre, camBounds;
        float filler = 0;  // takes the room the pointers' alignment would leave as padding
    };
    static_assert(sizeof(ViewState) == 4 * sizeof(void*) + 50 * sizeof(float), "no padding goes uncompared");
    ViewState ReadViewState() const;
    void RunViewSteps();
    void ClampZoom();
    void GlideFieldOfView();
    void PlaceShredderGroup();
    void TiltShredderModel();
    void GlideCamera();
    void ClampCamTarget();

    TouchInput* touch_ = nullptr;
    Handle<Component> currentOwner_;  // the component that is currentInteractable
    IInteractable* currentInteractable_ = nullptr;
    // The camera and the shredder spend most frames at rest; each glide keeps its last step.
    KeptGlide<float, float> zoomGlide_;
    KeptGlide<Vector3, Vector3> shredderGlide_;
    KeptGlide<Quaternion, Quaternion> tiltGlide_;
    KeptGlide<Vector3, Vector3> cameraGlide_;
    // A frame that left the view as it found it is at rest, and so is every frame that finds the
    // view as that one left it: it would write the same values again, so it is passed over.
    bool viewAtRest_ = false;
    ViewState restingView_{};
};

// The IInteractable among the object's own components (not its parents' or children's).
IInteractable* FindInteractableOn(const SceneObject& object, Component** owner = nullptr);

}  // namespace mf
