/*
 * Finds the main camera of a scene and converts points between world, viewport and screen. The
 * Camera methods for points and rays take a fresh CameraView snapshot and let it do the sums, so a
 * result reflects the transform and screen at the time of the call. Viewport space is the middle
 * step: screen conversions only scale to or from it, while the perspective itself is handled
 * between viewport and world.
 */
#include "platform/camera.h"

#include <cmath>

#include "platform/scene.h"

namespace mf {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

// A point exactly in the camera's plane has no direction on screen; this keeps the division finite.
float AwayFromZero(float depth) {
    // The sign is kept so that a point just behind the camera stays behind; exactly zero counts as
    // in front.
    constexpr float kTiny = 1e-7f;
    if (std::fabs(depth) >= kTiny) return depth;
    return depth < 0 ? -kTiny : kTiny;
}

// Depth first, an object's own components before its children, and the first match wins. An
// inactive object rules out its whole subtree.
Camera* FirstMainCamera(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return nullptr;
    for (const auto& component : object.Components())
        if (auto* camera = dynamic_cast<Camera*>(component.get());
            camera && camera->isMain && camera->IsActiveAndEnabled())
            return camera;
    for (const SceneObject* child : object.Children())
        if (Camera* found = FirstMainCamera(*child)) return found;
    return nullptr;
}

}  // namespace

Camera* Camera::Main(const Scene& scene) {
    // A provided camera takes precedence even if it is not marked main; it only has to be live.
    if (Camera* provided = scene.Service<Camera>(); provided && provided->IsActiveAndEnabled()) return provided;
    // The search walks the whole scene; touches ask for the main camera often, so the answer is
    // kept while it stays a live main camera of this scene.
    static Handle<Camera> kept;
    // The handle is shared by calls for every scene, so a camera kept from another scene is
    // rejected here and replaced by a new search. While the kept one qualifies, it is returned
    // even if another camera earlier in the scene has since become eligible.
    if (Camera* known = kept.Get();
        known && &known->GetScene() == &scene && known->isMain && known->IsActiveAndEnabled())
        return known;
    for (const SceneObject* root : scene.Roots())
        if (Camera* found = FirstMainCamera(*root)) {
            kept = Handle<Camera>(found);
            return found;
        }
    kept.Reset();
    return nullptr;
}

void Camera::OnDestroyed() { ForgetIfProvided(); }

void Camera::ForgetIfProvided() {
    Scene& scene = GetScene();
    // Withdraws only this camera, so another one provided in the meantime stays in place.
    if (scene.Service<Camera>() == this) scene.Provide<Camera>(nullptr);
}

float Camera::PixelWidth() const { return GetScene().Screen().width; }
float Camera::PixelHeight() const { return GetScene().Screen().height; }

float Camera::Aspect() const {
    const float h = PixelHeight();
    // A screen without height counts as square, to avoid dividing by zero.
    return h > 0 ? PixelWidth() / h : 1.0f;
}

Vector3 Camera::Position() const { return Object().Position(); }
Vector3 Camera::Forward() const { return Object().Forward(); }

CameraView Camera::View() const {
    // The values follow the field order of CameraView. The tangent is the half height of the view
    // at depth 1: 60 degrees gives about 0.577, so at depth 10 the view reaches about 5.77 up and
    // down.
    return {Position(), Object().Rotation(), std::tan(fieldOfView * kDegToRad * 0.5f),
            Aspect(),   PixelWidth(),        PixelHeight(),
            nearPlane};
}

Matrix4x4 Camera::ViewMatrix() const { return Matrix4x4::View(Position(), Object().Rotation()); }

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return View().WorldToViewportPoint(world); }
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const { return View().ViewportToWorldPoint(viewport); }
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return View().WorldToScreenPoint(world); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // One view serves both steps, so they agree on the screen size and it is read once.
    const CameraView view = View();
    return view.ViewportToWorldPoint(view.ScreenToViewportPoint(screen));
}
Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const { return View().ScreenToViewportPoint(screen); }
Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const { return View().ViewportToScreenPoint(viewport); }
Ray Camera::ViewportPointToRay(Vector3 viewport) const { return View().ViewportPointToRay(viewport); }
Ray Camera::ScreenPointToRay(Vector3 screen) const { return View().ScreenPointToRay(screen); }

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    // Undoing the position and then the rotation puts the point in camera space, where z is the
    // depth.
    const Vector3 local = rotation.Inverse() * (world - position);
    const float depth = AwayFromZero(local.z);
    const float halfHeight = depth * tanHalfFieldOfView;
    const float halfWidth = halfHeight * aspect;
    // With a half-angle tangent of 1 and aspect 2, local (5, 0, 10) has half width 20, so x = 0.5
    // + 0.5 * 5 / 20 = 0.625. Behind the camera the negative depth mirrors x and y, so callers
    // must check z, which is returned without the nudge away from zero.
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 viewport) const {
    const float halfHeight = viewport.z * tanHalfFieldOfView;
    const float halfWidth = halfHeight * aspect;
    // Reverses WorldToViewportPoint: x = 0.625 becomes 0.25 of the half width, 5 when that is 20.
    // At depth 0 every viewport point collapses onto the camera position.
    const Vector3 local{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
    return position + rotation * local;
}

Vector3 CameraView::ScreenToViewportPoint(Vector3 screen) const {
    const float w = pixelWidth, h = pixelHeight;
    // A screen dimension of zero yields 0 for that coordinate instead of a division by zero.
    return {w != 0 ? screen.x / w : 0, h != 0 ? screen.y / h : 0, screen.z};
}

Ray CameraView::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 onNearPlane = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane});
    // The direction runs from the camera to the point on the near plane, so nearPlane must not be
    // zero or there would be no direction left.
    return Ray(onNearPlane, onNearPlane - position);
}

}  // namespace mf
