#pragma once
// A node of the scene graph: name, active flag, layer, transform, components and children.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/matrix4x4.h"
#include "platform/slab.h"

namespace mf {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    ~SceneObject();
    // Made in the slab beside the components and tokens made with them (platform/slab.h).
    static void* operator new(std::size_t size) { return TakeSlot(size); }
    static void operator delete(void* p, std::size_t size) noexcept { GiveSlot(p, size); }

    Scene& GetScene() const { return *scene_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    void SetLayerRecursively(int layer);
    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsDestroyed() const { return !life_->alive; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_ && life_->alive; }
    void SetActive(bool active);

    // Transform, local.
    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    // Setting a value the transform already holds, bit for bit, changes nothing: what was derived
    // from it stays valid (many behaviours set their pose every frame, moving or not).
    void SetLocalPosition(Vector3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        ++ownEdits_;
        MarkWorldStale();
    }
    void SetLocalRotation(Quaternion q) {
        if (SameBits(q, localRotation_)) return;
        localRotation_ = q;
        ++ownEdits_;
        MarkWorldStale();
    }
    void SetLocalScale(Vector3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        ++ownEdits_;
        MarkWorldStale();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // Transform, world.
    // Read for every object every frame, mostly of objects without a parent: inline for those.
    Vector3 Position() const { return parent_ ? PositionUnderParent() : localPosition_; }
    void SetPosition(Vector3 p);
    Quaternion Rotation() const { return parent_ ? RotationUnderParent() : localRotation_; }
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;
    // Valid until this object or an ancestor next moves; copy it to keep it longer.
    const Matrix4x4& LocalToWorld() const {
        if (worldStale_) RecomputeLocalToWorld();
        return localToWorld_;
    }
    // Changes whenever the world transform is worked out anew: while it reads the same, the world
    // position, rotation and scale are what they were, so anything derived from them still holds.
    uint64_t WorldStamp() const {
        if (worldStale_) RecomputeLocalToWorld();
        return worldStamp_;
    }
    // Changes whenever the shape of the tree from this object down changes: an object in it is
    // created, freed, given a new parent or a new place among its siblings, or gains a component.
    // While it reads the same, every object and component seen in the tree is still there, in the
    // same place (their flags and transforms may have changed).
    uint64_t SubtreeShapeStamp() const { return subtreeShape_; }
    // Changes whenever this object's own position, rotation, scale or parent changes (not when an
    // ancestor moves): while it reads the same on an object without a parent, so does its world
    // transform, and nothing need be worked out to tell.
    uint64_t OwnEdits() const { return ownEdits_; }
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t i) const { return children_[i]; }
    int SiblingIndex() const;
    // Moves this object to `index` among its siblings (clamped), keeping the others' order.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // First direct child of that name, or anywhere below with FindDeep.
    SceneObject* Find(const std::string& name) const;
    SceneObject* FindDeep(const std::string& name) const;
    bool IsChildOf(const SceneObject* ancestor) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->typeTag_ = &kComponentTypeTag<T>;
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // Depth first, this object included; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : children_)
            if (!child->IsDestroyed())
                if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return;
        GetComponents(out);
        for (SceneObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    // A class nothing derives from is found by its exact type, which costs a pointer comparison
    // instead of a cast that walks the class tree (scene-wide searches ask every component); same
    // answer.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return c->IsExactly<T>() ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    Vector3 PositionUnderParent() const;
    Quaternion RotationUnderParent() const;
    void RecomputeLocalToWorld() const;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void MarkDestroyed();
    std::vector<SceneObject*>& Siblings();
    // Joins the back of its siblings with a new rank, or leaves them.
    void JoinSiblings();
    void LeaveSiblings();

    // What a frame reads of most objects comes first, so that it shares as few cache lines as it
    // can: alive and active, the local pose, the parent, the children and the components.
    std::shared_ptr<LifeToken> life_ = MakeLifeToken();
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    mutable bool worldStale_ = true;
    mutable bool rotationStale_ = true;
    // Every change of the transform or the parent marks this object and its descendants stale, the
    // matrix and the world rotation each on its own flag. A stale object's descendants are always
    // stale too (computing either freshens the ancestors first), so marking stops at an object
    // that is stale in both already.
    void MarkWorldStale();
    // Gives this object and every ancestor a new shape stamp.
    void MarkShapeChanged();
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    SceneObject* parent_ = nullptr;
    uint64_t ownEdits_ = 0;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The local-to-world matrix as last computed: positions are read far more often than set.
    mutable Matrix4x4 localToWorld_;
    mutable uint64_t worldStamp_ = 0;
    // The world rotation as last worked out for an object with a parent.
    mutable Quaternion worldRotation_;
    uint64_t subtreeShape_ = 0;
    // Grows along every list of siblings: each object joins at the back with a new rank, and a list
    // that is rearranged is ranked again. So one leaving is found by halving, not by a walk past every
    // sibling after it (pooled effects leave the scene's roots from behind hundreds of others).
    uint64_t siblingRank_ = 0;
    Scene* scene_;
    long sequence_ = 0;  // creation order in the scene
    size_t index_ = 0;   // place in the scene's list of owned objects
    std::string name_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace mf
