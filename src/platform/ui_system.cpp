#include "platform/ui_system.h"

#include <algorithm>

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

UiGraphic* UiSystem::TopTargetAt(Vector2 screenPoint) {
    SortAndRefreshCanvases();
    UiGraphic* top = nullptr;
    for (const UiCanvas* canvas : canvases_)
        if (canvas->IsActiveAndEnabled()) HitTest(canvas->Object(), screenPoint, true, top);
    return top;
}

// Depth first in drawing order (a parent under its children, earlier siblings under later ones), so
// the last element hit is the one on top. A finger held down asks every frame; the objects' cached
// matrices spare rebuilding one per element each time, as the HUD rarely moves.
void UiSystem::HitTest(const SceneObject& object, Vector2 point, bool insideEveryMask, UiGraphic*& top) const {
    if (!object.ActiveInHierarchy()) return;
    const UiRect* rect = FirstLive(object, &Component::AsUiRect);
    const Matrix4x4 toScreen = rect ? object.LocalToWorld() : Matrix4x4::Identity();
    if (rect) {
        for (const auto& component : object.Components()) {
            UiGraphic* graphic = component->AsUiGraphic();
            if (graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled() &&
                StencilPasses(graphic->Stencil(), insideEveryMask) && rect->ContainsScreenPoint(point, toScreen))
                top = graphic;
        }
    }
    // A mask needs a rectangle to mask with; without one it masks nothing, as it draws nothing.
    bool insideBelow = insideEveryMask;
    if (const UiMask* mask = rect ? FirstLive(object, &Component::AsUiMask) : nullptr;
        mask && mask->IsActiveAndEnabled())
        insideBelow = insideBelow && rect->ContainsScreenPoint(point, toScreen);
    for (const SceneObject* child : object.Children()) HitTest(*child, point, insideBelow, top);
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
