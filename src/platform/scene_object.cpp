#include "platform/scene_object.h"

#include <algorithm>
#include <cassert>

#include "platform/scene.h"

namespace mf {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (SceneObject* child : children_) child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy(parent_ ? parent_->ActiveInHierarchy() : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Every component's flag first, so that no moment below finds a sibling's behind.
    for (const auto& c : components_)
        if (!c->IsDestroyed()) scene_->SyncActiveAndEnabled(c.get());
    // Index loops: a moment may add components or children to this very object. Whatever a
    // moment changes of a later component's flag syncs it there and then, so the flags synced
    // above are still current when each one's own moment is sent.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyed()) continue;
        if (now && !c->created_) scene_->RaiseCreated(c);
        if (!now) scene_->routines_.StopAllOf(c);
        scene_->SendEnabledMoment(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(now);
}

void SceneObject::Attach(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    c->object_ = this;
    c->scene_ = scene_;
    c->clock_ = &scene_->Time();
    components_.push_back(std::move(owned));
    MarkShapeChanged();
    scene_->Register(c);
    if (ActiveInHierarchy()) {
        scene_->SyncActiveAndEnabled(c);  // before its created moment can ask
        scene_->RaiseCreated(c);
        scene_->RefreshEnabledMoment(c);
    }
}

void SceneObject::MarkDestroyed() {
    if (IsDestroyed()) return;
    life_->alive = false;
    // Gone for IsActiveAndEnabled() at once, like the object; out of the running lists with it.
    for (const auto& c : components_) scene_->SyncActiveAndEnabled(c.get());
    for (const auto& c : components_) {
        c->life_->alive = false;
        scene_->routines_.StopAllOf(c.get());
    }
    scene_->destroyed_.push_back(this);
    ++scene_->destroyedCount_;
    for (SceneObject* child : children_) child->MarkDestroyed();
    scene_->anyDestroyed_ = true;
}

Vector3 SceneObject::PositionUnderParent() const { return parent_->LocalToWorld().MultiplyPoint3x4(localPosition_); }

void SceneObject::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion SceneObject::RotationUnderParent() const {
    if (rotationStale_) {
        worldRotation_ = parent_->Rotation() * localRotation_;
        rotationStale_ = false;
    }
    return worldRotation_;
}

void SceneObject::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q);
}

Vector3 SceneObject::LossyScale() const {
    const Vector3 own = localScale_;
    return parent_ ? Vector3::Scale(parent_->LossyScale(), own) : own;
}

void SceneObject::RecomputeLocalToWorld() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldStale_ = false;
    ++worldStamp_;
}

void SceneObject::MarkShapeChanged() {
    // A number never handed out before, so an object made at the address of a freed one cannot
    // read as the one it replaced.
    const uint64_t stamp = ++scene_->lastShapeStamp_;
    for (SceneObject* o = this; o; o = o->parent_) o->subtreeShape_ = stamp;
}

void SceneObject::MarkWorldStale() {
    if (worldStale_ && rotationStale_) return;
    worldStale_ = rotationStale_ = true;
    for (SceneObject* child : children_) child->MarkWorldStale();
}

void SceneObject::LookAt(Vector3 target, Vector3 up) {
    const Vector3 dir = target - Position();
    if (dir.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, up));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read only when kept: a pooled instance placed anew is moved to its new parent as it stands.
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    if (keepWorldPosition) worldPos = Position(), worldRot = Rotation(), worldScale = LossyScale();
    LeaveSiblings();
    if (parent_) parent_->MarkShapeChanged();
    parent_ = parent;
    ++ownEdits_;
    JoinSiblings();
    MarkShapeChanged();
    worldStale_ = rotationStale_ = false;  // so the marking below reaches every descendant
    MarkWorldStale();
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    RefreshActiveInHierarchy(parent_ ? parent_->ActiveInHierarchy() : true);
}

std::vector<SceneObject*>& SceneObject::Siblings() { return parent_ ? parent_->children_ : scene_->roots_; }

void SceneObject::JoinSiblings() {
    siblingRank_ = ++scene_->lastSiblingRank_;
    Siblings().push_back(this);
}

void SceneObject::LeaveSiblings() {
    std::vector<SceneObject*>& siblings = Siblings();
    // Most often the newest: a pooled instance taken from the back of the pool's holder.
    if (!siblings.empty() && siblings.back() == this) {
        siblings.pop_back();
        return;
    }
    const auto at = std::lower_bound(siblings.begin(), siblings.end(), siblingRank_,
                                     [](const SceneObject* s, uint64_t rank) { return s->siblingRank_ < rank; });
    assert(at != siblings.end() && *at == this);
    if (at != siblings.end() && *at == this) siblings.erase(at);
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(siblings, this);
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
    for (SceneObject* sibling : siblings) sibling->siblingRank_ = ++scene_->lastSiblingRank_;
    MarkShapeChanged();
}

SceneObject* SceneObject::Find(const std::string& name) const {
    for (SceneObject* child : children_)
        if (!child->IsDestroyed() && child->name_ == name) return child;
    return nullptr;
}

SceneObject* SceneObject::FindDeep(const std::string& name) const {
    for (SceneObject* child : children_) {
        if (child->IsDestroyed()) continue;
        if (child->name_ == name) return child;
        if (SceneObject* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

}  // namespace mf
