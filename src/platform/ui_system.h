#pragma once
// The HUD as a whole: the canvases of the scene, what lies under a screen point, and the buttons
// fingers press. A scene service (`scene.Service<UiSystem>()`); the touch stage asks it whether a
// finger is over the HUD and hands it every finger that touches down or lifts, before the game's
// own finger handlers run. It must not outlive the scene.
#include <array>
#include <vector>

#include "platform/handle.h"
#include "platform/vector.h"

namespace mf {

class Scene;
class SceneObject;
struct Finger;
class UiButton;
class UiCanvas;
class UiGraphic;
struct Matrix4x4;

class UiSystem {
public:
    explicit UiSystem(Scene& scene);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem();

    // Canvases join while active and enabled; the ones already in the scene join at construction.
    void AddCanvas(UiCanvas* canvas);
    void RemoveCanvas(UiCanvas* canvas);
    // Lowest sort order first: the order to draw them in.
    const std::vector<UiCanvas*>& Canvases();

    // The element on top under a screen point that takes touches, or none.
    UiGraphic* TopTargetAt(Vector2 screenPoint);
    bool IsOverUi(Vector2 screenPoint) { return TopTargetAt(screenPoint) != nullptr; }
    // The button that the element on top under the point belongs to (on it or above it).
    UiButton* ButtonAt(Vector2 screenPoint);

    void FingerPressed(const Finger& finger);
    void FingerLifted(const Finger& finger);
    // Lets go of the button a finger holds without clicking it: the finger turned out to be
    // scrolling a list, not pressing.
    void CancelPress(int fingerIndex);

private:
    struct Press {
        int fingerIndex = 0;
        Handle<UiButton> button;
        bool used = false;
    };
    void SortAndRefreshCanvases();
    void HitTest(const SceneObject& object, Vector2 point, bool insideEveryMask, UiGraphic*& top) const;
    Press* FindPress(int fingerIndex);

    Scene& scene_;
    std::vector<UiCanvas*> canvases_;
    std::array<Press, 10> presses_{};
};

}  // namespace mf
