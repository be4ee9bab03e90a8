#pragma once
// What a touch can grab. The input manager calls, in this order: OnInteract once on the touch-down
// that grabbed the object, Interacting on every finger update while it is held (once per touching
// finger per frame), and OnStopInteracting once when any finger lifts.
//
// The implementing component must sit on the same scene object as the collider the touch ray hits:
// it is looked up on that object only.
namespace mf {

class IInteractable {
public:
    virtual ~IInteractable() = default;

    virtual void OnInteract() = 0;
    virtual void Interacting() = 0;
    virtual void OnStopInteracting() = 0;

protected:
    IInteractable() = default;
    IInteractable(const IInteractable&) = default;
    IInteractable& operator=(const IInteractable&) = default;
};

}  // namespace mf
