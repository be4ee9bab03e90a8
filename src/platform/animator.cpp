#include "platform/animator.h"

#include <cmath>

#include "platform/frame_time.h"

namespace mf {

namespace {
constexpr float kPi = 3.14159265f;
}

void Animator::AddBool(std::string name, bool initial) {
    if (Parameter* p = Find(name)) {
        *p = {std::move(name), false, initial};
        return;
    }
    parameters_.push_back({std::move(name), false, initial});
}

void Animator::AddTrigger(std::string name) {
    if (Parameter* p = Find(name)) {
        *p = {std::move(name), true, false};
        return;
    }
    parameters_.push_back({std::move(name), true, false});
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

Animator::Parameter* Animator::Find(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    Parameter* p = Find(name);
    const bool known = p && !p->isTrigger;
    if (known) p->value = value;
    Record(AnimatorCall::Kind::SetBool, name, value, known);
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && !p->isTrigger && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* p = Find(name);
    const bool known = p && p->isTrigger;
    if (known) p->value = true;
    Record(AnimatorCall::Kind::SetTrigger, name, true, known);
}

void Animator::ResetTrigger(std::string_view name) {
    Parameter* p = Find(name);
    const bool known = p && p->isTrigger;
    if (known) p->value = false;
    Record(AnimatorCall::Kind::ResetTrigger, name, false, known);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->isTrigger && p->value;
}

void Animator::Record(AnimatorCall::Kind kind, std::string_view name, bool value, bool known) {
    // An animal fires a trigger every couple of seconds for the whole session: keep the recent past.
    if (calls_.size() >= kLogCapacity) calls_.erase(calls_.begin());
    calls_.push_back({kind, std::string(name), value, known, Time().FrameCount()});
}

size_t Animator::CountCalls(AnimatorCall::Kind kind, std::string_view name) const {
    size_t n = 0;
    for (const AnimatorCall& c : calls_) n += c.kind == kind && c.name == name;
    return n;
}

bool Animator::IsWalking() const { return GetBool(walkingParameter); }

void Animator::OnEveryFrame() {
    const float dt = Time().SmoothedDeltaTime();
    if (ConsumeTriggers())
        hopTime_ = 0;
    else if (hopTime_ >= 0) {
        hopTime_ += dt;
        if (hopTime_ >= hopSeconds) hopTime_ = -1;
    }
    AdvanceBob(dt);
}

// A trigger that is set starts a hop from the beginning and is used up.
bool Animator::ConsumeTriggers() {
    bool any = false;
    for (Parameter& p : parameters_)
        if (p.isTrigger && p.value) {
            p.value = false;
            any = true;
        }
    return any;
}

void Animator::AdvanceBob(float dt) {
    const float stepFraction = bobPhase_ - std::floor(bobPhase_);
    if (IsWalking()) {
        bobPhase_ += dt * stepsPerSecond;
    } else if (stepFraction > 0) {
        // Finish the step under way, then rest on the ground.
        const float next = bobPhase_ + dt * stepsPerSecond;
        bobPhase_ = std::floor(next) > std::floor(bobPhase_) ? std::floor(next) : next;
    }
}

AnimatorPose Animator::Pose() const {
    AnimatorPose pose;
    // By the step's own fraction, so a finished step rests at exactly zero.
    pose.offset.y = bobHeight * std::sin(kPi * (bobPhase_ - std::floor(bobPhase_)));
    if (hopTime_ >= 0 && hopSeconds > 0) {
        const float t = hopTime_ / hopSeconds;
        pose.offset.y += hopHeight * std::sin(kPi * t);
        // Flattened at take-off and landing, stretched at the top.
        const float stretch = -hopSquash * std::cos(2 * kPi * t);
        pose.scale = {1 - stretch * 0.5f, 1 + stretch, 1 - stretch * 0.5f};
    }
    return pose;
}

}  // namespace mf
