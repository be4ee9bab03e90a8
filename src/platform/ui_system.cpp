#include "platform/ui_system.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene.h"
#include "platform/touch.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_graphic.h"
#include "platform/ui_mask.h"

namespace mf {

namespace {

// As GetComponent finds it: the first one of the kind not yet destroyed.
template <class T>
T* FirstLive(const SceneObject& object, T* (Component::*as)()) {
    for (const auto& component : object.Components())
        if (T* t = (component.get()->*as)(); t && !component->IsDestroyed()) return t;
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
    canvases_.reserve(8);
    // Room for a HUD several times the farm's, so a rebuild reuses what it has.
    steps_.reserve(1024);
    masks_.reserve(32);
    placements_.reserve(512);
    canvasShares_.reserve(8);
    maskInside_.reserve(32);
    scene_.Provide<UiSystem>(this);
    std::vector<UiCanvas*> existing;
    scene_.FindAll(existing);
    for (UiCanvas* canvas : existing)
        if (canvas->IsActiveAndEnabled()) AddCanvas(canvas);
}

UiSystem::~UiSystem() {
    if (scene_.Service<UiSystem>() == this) scene_.Provide<UiSystem>(nullptr);
}

void UiSystem::AddCanvas(UiCanvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(UiCanvas* canvas) { std::erase(canvases_, canvas); }

const std::vector<UiCanvas*>& UiSystem::Canvases() {
    SortAndRefreshCanvases();
    return canvases_;
}

void UiSystem::SortAndRefreshCanvases() {
    // Insertion sort: stable, in place (a library stable sort may take a buffer from the heap), and
    // a scene has a handful of canvases, nearly always already in order.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    // The screen may have changed since the canvases' last frame (a window resize between frames).
    for (UiCanvas* canvas : canvases_) canvas->Refresh();
}

// A finger held down asks every frame, and more than once, while the HUD's shape rarely changes:
// the canvases are asked from the top down, and the first with a target under the point answers.
UiGraphic* UiSystem::TopTargetAt(Vector2 screenPoint) {
    SortAndRefreshCanvases();
    if (!TargetsAreCurrent()) RebuildTargets();
    std::fill(maskInside_.begin(), maskInside_.end(), int8_t{-1});
    for (size_t c = canvasShares_.size(); c-- > 0;) {
        const CanvasShare& share = canvasShares_[c];
        if (!share.canvas->IsActiveAndEnabled()) continue;
        if (UiGraphic* top = TopTargetIn(share, screenPoint)) return top;
    }
    return nullptr;
}

// The steps are walked from the top down, and the first target that takes the touch wins. No
// graphic below a hidden object is active, so a hidden gate passes over its whole subtree.
UiGraphic* UiSystem::TopTargetIn(const CanvasShare& share, Vector2 point) {
    for (size_t i = share.end; i-- > share.begin;) {
        const Step& step = steps_[i];
        if (!step.target.graphic) {
            if (!step.gate->ActiveInHierarchy()) i = step.firstStep;  // the loop goes on below its subtree
            continue;
        }
        if (TakesTouch(step.target, point)) return step.target.graphic;
    }
    return nullptr;
}

bool UiSystem::TargetsAreCurrent() const {
    if (!targetsBuilt_ || canvasShares_.size() != canvases_.size()) return false;
    // The pointers first: a canvas that left may be gone, and only one still listed is read.
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvasShares_[i].canvas != canvases_[i] ||
            canvasShares_[i].shape != canvases_[i]->Object().SubtreeShapeStamp())
            return false;
    return true;
}

void UiSystem::RebuildTargets() {
    targetsCollected_ = 0;
    steps_.clear();
    masks_.clear();
    placements_.clear();
    canvasShares_.clear();
    for (const UiCanvas* canvas : canvases_) {
        const size_t begin = steps_.size();
        CollectTargets(canvas->Object(), -1);
        canvasShares_.push_back({canvas, canvas->Object().SubtreeShapeStamp(), begin, steps_.size()});
    }
    maskInside_.assign(masks_.size(), int8_t{-1});
    targetsBuilt_ = true;
}

// Depth first in drawing order (a parent under its children, earlier siblings under later ones).
// Inactive objects are collected too: whether they are active is asked at every test.
void UiSystem::CollectTargets(const SceneObject& object, int mask) {
    if (object.IsDestroyed()) return;  // never back, and its children go with it
    const size_t firstStep = steps_.size(), firstTarget = targetsCollected_;
    const UiRect* rect = RectOf(object);
    int maskBelow = mask;
    if (rect) {
        int placement = -1;
        for (const auto& component : object.Components())
            if (UiGraphic* graphic = component->AsUiGraphic()) {
                if (placement < 0) placement = AddPlacement(object, *rect);
                steps_.push_back({{graphic, placement, mask}, nullptr, 0});
                ++targetsCollected_;
            }
        // A mask needs a rectangle to mask with; without one it masks nothing, as it draws nothing.
        if (const UiMask* own = FirstLive(object, &Component::AsUiMask)) {
            if (placement < 0) placement = AddPlacement(object, *rect);
            masks_.push_back({own, placement, mask});
            maskBelow = static_cast<int>(masks_.size()) - 1;
        }
    }
    for (const SceneObject* child : object.Children()) CollectTargets(*child, maskBelow);
    // After its subtree, where a walk from the top meets it first. A gate costs a target's test when
    // its object is shown, so one over a button and its label would not pay.
    if (targetsCollected_ - firstTarget >= kFewestTargetsBehindAGate)
        steps_.push_back({{nullptr, -1, -1}, &object, firstStep});
}

int UiSystem::AddPlacement(const SceneObject& object, const UiRect& rect) {
    Placement placement;
    placement.object = &object;
    placement.rect = &rect;
    placements_.push_back(placement);
    return static_cast<int>(placements_.size()) - 1;
}

bool UiSystem::TakesTouch(const Target& target, Vector2 point) {
    const UiGraphic& graphic = *target.graphic;
    return graphic.raycastTarget && graphic.IsActiveAndEnabled() && PlacementContains(target.placement, point) &&
           StencilPasses(graphic.Stencil(), InsideEveryMask(target.mask, point));
}

// Each mask's answer is kept for the rest of the test: masks above many targets are asked once.
bool UiSystem::InsideEveryMask(int mask, Vector2 point) {
    for (; mask >= 0; mask = masks_[static_cast<size_t>(mask)].outer) {
        int8_t& inside = maskInside_[static_cast<size_t>(mask)];
        if (inside < 0) {
            const MaskArea& area = masks_[static_cast<size_t>(mask)];
            inside = !area.mask->IsActiveAndEnabled() || PlacementContains(area.placement, point) ? 1 : 0;
        }
        if (inside == 0) return false;
    }
    return true;
}

// The same sums as UiRect::ContainsScreenPoint on the same matrix and area, so the same answer to
// the bit; the frame and area are worked out again only when the object moved or a size changed.
bool UiSystem::PlacementContains(int index, Vector2 point) {
    Placement& placement = placements_[static_cast<size_t>(index)];
    const uint64_t world = placement.object->WorldStamp();
    const uint64_t layout = UiRect::LayoutStamp();
    if (!placement.known || placement.worldStamp != world || placement.layoutStamp != layout) {
        placement.frame = UiScreenFrame::From(placement.object->LocalToWorld());
        placement.area = placement.rect->LocalArea();
        placement.worldStamp = world;
        placement.layoutStamp = layout;
        placement.known = true;
    }
    return placement.frame.Contains(point, placement.area);
}

UiButton* UiSystem::ButtonAt(Vector2 screenPoint) {
    const UiGraphic* top = TopTargetAt(screenPoint);
    for (const SceneObject* o = top ? &top->Object() : nullptr; o; o = o->Parent()) {
        if (UiButton* button = o->GetComponent<UiButton>(); button && button->IsActiveAndEnabled()) return button;
        if (o->GetComponent<UiCanvas>()) break;
    }
    return nullptr;
}

UiSystem::Press* UiSystem::FindPress(int fingerIndex) {
    for (Press& press : presses_)
        if (press.used && press.fingerIndex == fingerIndex) return &press;
    return nullptr;
}

void UiSystem::FingerPressed(const Finger& finger) {
    if (Press* stale = FindPress(finger.index)) {
        if (UiButton* b = stale->button.Get()) --b->pressCount_;
        *stale = {};
    }
    UiButton* button = ButtonAt(finger.position);
    if (!button || !button->interactable) return;
    for (Press& press : presses_)
        if (!press.used) {
            press = {finger.index, Handle<UiButton>(button), true};
            ++button->pressCount_;
            return;
        }
}

void UiSystem::CancelPress(int fingerIndex) {
    Press* press = FindPress(fingerIndex);
    if (!press) return;
    if (UiButton* pressed = press->button.Get()) --pressed->pressCount_;
    *press = {};
}

void UiSystem::FingerLifted(const Finger& finger) {
    Press* press = FindPress(finger.index);
    if (!press) return;
    UiButton* pressed = press->button.Get();
    *press = {};
    if (!pressed) return;
    --pressed->pressCount_;
    if (ButtonAt(finger.position) == pressed) pressed->Click();
}

}  // namespace mf
