#pragma once
// The scene's eye. A camera looks along its object's forward (+z), with its object's up as up;
// the object's scale is ignored.
//
// Conventions of every conversion here:
// - Screen points are in pixels, origin at the bottom-left corner, x to the right, y up; the
//   screen is the scene's `ScreenInfo` (width x height pixels), which also gives the aspect.
// - Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right of the view.
// - The z of a screen or viewport point is the depth in world units in front of the camera,
//   measured along its forward axis (not along the ray); negative is behind it.
// - The matrices are for the renderer: `ViewMatrix` maps world to a right-handed eye space looking
//   down -z, `ProjectionMatrix` is the usual perspective into clip space with depth -1..1.
#include "platform/component.h"
#include "platform/matrix4x4.h"
#include "platform/ray.h"

namespace mf {

class Scene;

// A camera as it stands at one moment, for many conversions in a row while nothing moves it or
// changes the screen (an aim tried at several points of a target): the camera's own sums, with
// what they share read once instead of at every conversion.
struct CameraView {
    Vector3 position;
    Quaternion rotation;
    float tanHalfFieldOfView = 0;
    float aspect = 1;
    float pixelWidth = 0, pixelHeight = 0;
    float nearPlane = 0;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const {
        return {viewport.x * pixelWidth, viewport.y * pixelHeight, viewport.z};
    }
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, in degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    // The main camera is the one the game's touches and HUD conversions go through.
    bool isMain = true;

    // The scene's main camera: the one provided through the scene's services (`Provide<Camera>`)
    // when it is live, else the first live camera marked main found in the scene, kept from then
    // on while it stays live and marked; nullptr when there is none.
    static Camera* Main(const Scene& scene);

    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const;
    Vector3 Position() const;
    Vector3 Forward() const;

    // How it stands now; every conversion below is this view's.
    CameraView View() const;

    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, away from the camera; z of the point is ignored.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

protected:
    void OnDestroyed() override;

private:
    void ForgetIfProvided();
};

}  // namespace mf
