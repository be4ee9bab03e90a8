#pragma once
// The HUD as a whole: the canvases of the scene, what lies under a screen point, and the buttons
// fingers press. A scene service (`scene.Service<UiSystem>()`); the touch stage asks it whether a
// finger is over the HUD and hands it every finger that touches down or lifts, before the game's
// own finger handlers run. It must not outlive the scene.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/ui_rect.h"
#include "platform/vector.h"

namespace mf {

class Scene;
class SceneObject;
struct Finger;
class UiButton;
class UiCanvas;
class UiGraphic;
class UiMask;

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
    // The HUD as a hit test reads it, flattened in drawing order: every graphic on an object with a
    // rectangle (the last one hit is on top), the masks above each, the steps of the walk over them
    // and each canvas's share. It is rebuilt when the canvases or the shape of a canvas's tree change;
    // flags, transforms and sizes are read afresh at every test, so the answer is the walk of the
    // whole tree's, for less.
    struct Placement {  // one rectangle's place on the screen, kept while it holds
        const SceneObject* object = nullptr;
        const UiRect* rect = nullptr;
        uint64_t worldStamp = 0;
        uint64_t layoutStamp = 0;
        bool known = false;
        UiScreenFrame frame;
        UiArea area;
    };
    struct Target {
        UiGraphic* graphic;
        int placement;
        int mask;  // the innermost mask above the graphic's object, or -1
    };
    // One step of a test's walk, in drawing order: a target to try, or a gate, an object with a few
    // targets on it and below it, which passes over all of them while it is hidden (most of a HUD
    // waits hidden: the shop's rows, the popups).
    struct Step {
        Target target;            // its graphic nullptr for a gate
        const SceneObject* gate;  // for a gate
        size_t firstStep;         // for a gate, the first step of its subtree's
    };
    static constexpr size_t kFewestTargetsBehindAGate = 3;
    struct MaskArea {
        const UiMask* mask;
        int placement;
        int outer;  // the mask above this one, or -1
    };
    struct CanvasShare {
        const UiCanvas* canvas;
        uint64_t shape;     // its object's subtree shape stamp when collected
        size_t begin, end;  // its steps
    };

    void SortAndRefreshCanvases();
    bool TargetsAreCurrent() const;
    void RebuildTargets();
    void CollectTargets(const SceneObject& object, int mask);
    UiGraphic* TopTargetIn(const CanvasShare& share, Vector2 point);
    int AddPlacement(const SceneObject& object, const UiRect& rect);
    bool TakesTouch(const Target& target, Vector2 point);
    bool InsideEveryMask(int mask, Vector2 point);
    bool PlacementContains(int placement, Vector2 point);
    Press* FindPress(int fingerIndex);

    Scene& scene_;
    std::vector<UiCanvas*> canvases_;
    std::array<Press, 10> presses_{};

    size_t targetsCollected_ = 0;
    std::vector<Step> steps_;
    std::vector<MaskArea> masks_;
    std::vector<Placement> placements_;
    std::vector<CanvasShare> canvasShares_;
    std::vector<int8_t> maskInside_;  // per mask, during one test: -1 not asked yet, else 0 or 1
    bool targetsBuilt_ = false;
};

}  // namespace mf
