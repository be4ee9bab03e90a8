#pragma once
// Weak references that read as empty once their target is destroyed. Every reference that may
// outlive its target (a routine's locals, a merge partner, a manager's `Active`) is one of these,
// so nothing ever points at freed memory.
#include <memory>

#include "platform/slab.h"

namespace mf {

// Shared between an object and every handle to it; flipped when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Every handle's check reads its target's token: tokens made one after another share lines instead
// of each taking one beside its owner's last bytes.
inline std::shared_ptr<LifeToken> MakeLifeToken() {
    return std::allocate_shared<LifeToken>(SlotAllocator<LifeToken>{});
}

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<LifeToken> life) : target_(target), life_(std::move(life)) {}
    // Any live object that exposes Life() can be turned into a handle.
    template <class U>
    requires requires(U* u) { u->Life(); }
    Handle(U* target) : target_(target), life_(target ? target->Life() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : target_(other.Get()), life_(other.Token()) {}

    T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    void Reset() { target_ = nullptr, life_.reset(); }
    const std::shared_ptr<LifeToken>& Token() const { return life_; }

private:
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace mf
