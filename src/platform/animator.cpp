#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/frame_time.h"

namespace mf {

namespace {
constexpr float kPi = 3.14159265f;
}

void Animator::AddBool(std::string name, bool initial) {
    if (Parameter* p = Find(name))
        *p = {std::move(name), false, initial};
    else
        parameters_.push_back({std::move(name), false, initial});
    FindWalkingParameter();
}

void Animator::AddTrigger(std::string name) {
    if (Parameter* p = Find(name))
        *p = {std::move(name), true, false};
    else
        parameters_.push_back({std::move(name), true, false});
    FindWalkingParameter();
}

void Animator::SetWalkingParameter(std::string name) {
    walkingParameter_ = std::move(name);
    FindWalkingParameter();
}

void Animator::FindWalkingParameter() {
    const Parameter* p = Find(walkingParameter_);
    walkingIndex_ = p ? static_cast<int>(p - parameters_.data()) : -1;
    walking_ = p && !p->isTrigger && p->value;
    if (walking_) SetEveryFrameIdle(false);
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
    if (known) {
        p->value = value;
        if (p - parameters_.data() == walkingIndex_) walking_ = value;
        if (walking_) SetEveryFrameIdle(false);
    }
    Record(AnimatorCall::Kind::SetBool, name, value, known);
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && !p->isTrigger && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* p = Find(name);
    const bool known = p && p->isTrigger;
    if (known) {
        p->value = anyTriggerSet_ = true;
        SetEveryFrameIdle(false);
    }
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
    // An animal fires a trigger every couple of seconds for the whole session: keep the recent past,
    // in room taken once so that the log never grows in steps.
    if (calls_.capacity() < kLogCapacity + kLogSlack) calls_.reserve(kLogCapacity + kLogSlack);
    if (calls_.size() >= kLogCapacity + kLogSlack)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(calls_.size() - kLogCapacity + 1));
    calls_.push_back({kind, std::string(name), value, known, Time().FrameCount()});
}

std::span<const AnimatorCall> Animator::Calls() const {
    const size_t shown = std::min(calls_.size(), kLogCapacity);
    return {calls_.data() + (calls_.size() - shown), shown};
}

size_t Animator::CountCalls(AnimatorCall::Kind kind, std::string_view name) const {
    size_t n = 0;
    for (const AnimatorCall& c : Calls()) n += c.kind == kind && c.name == name;
    return n;
}

void Animator::OnEveryFrame() {
    const float dt = Time().SmoothedDeltaTime();
    if (ConsumeTriggers())
        hopTime_ = 0;
    else if (hopTime_ >= 0) {
        hopTime_ += dt;
        if (hopTime_ >= hopSeconds) hopTime_ = -1;
    }
    AdvanceBob(dt);
    if (IsAtRest()) SetEveryFrameIdle(true);
}

// Resting on the ground with nothing to play, a frame would leave every bit as it is until walking
// starts or a trigger is set, which each bring the frame back.
bool Animator::IsAtRest() const { return !walking_ && !stepUnderWay_ && hopTime_ < 0 && !anyTriggerSet_; }

// A trigger that is set starts a hop from the beginning and is used up.
bool Animator::ConsumeTriggers() {
    if (!anyTriggerSet_) return false;
    anyTriggerSet_ = false;
    bool any = false;
    for (Parameter& p : parameters_)
        if (p.isTrigger && p.value) {
            p.value = false;
            any = true;
        }
    return any;
}

void Animator::AdvanceBob(float dt) {
    if (IsWalking()) {
        bobPhase_ += dt * stepsPerSecond;
        stepUnderWay_ = true;
        return;
    }
    // Standing still on the ground: nothing moves until the next walk.
    if (!stepUnderWay_) return;
    const float stepFraction = bobPhase_ - std::floor(bobPhase_);
    if (stepFraction > 0) {
        // Finish the step under way, then rest on the ground.
        const float next = bobPhase_ + dt * stepsPerSecond;
        stepUnderWay_ = !(std::floor(next) > std::floor(bobPhase_));
        bobPhase_ = stepUnderWay_ ? next : std::floor(next);
    } else {
        stepUnderWay_ = false;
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
