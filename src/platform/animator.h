#pragma once
// A small animator: boolean parameters and triggers that behaviours set, and the motion the
// renderer applies to the animated model.
//
// Parameters are declared by the model's author (AddBool, AddTrigger); calls on a name that was not
// declared change nothing, like a typo in an animation graph, but are logged all the same. A trigger
// stays set until the animator's next every-frame step starts its hop (or ResetTrigger clears it).
// The motion: while the walking parameter is true the model bobs in steps, and a step that is under
// way when walking stops is finished; each consumed trigger plays one hop.
//
// Every call is recorded in a bounded log (the most recent kLogCapacity calls) that tests read.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/vector.h"

namespace mf {

struct AnimatorCall {
    enum class Kind { SetBool, SetTrigger, ResetTrigger };
    Kind kind = Kind::SetBool;
    std::string name;
    bool value = false;  // for SetBool
    bool known = true;   // the name was declared with the right kind
    long frame = 0;      // the scene's frame count when called
    bool operator==(const AnimatorCall&) const = default;
};

// What the renderer adds to the model's rest pose: an offset in the model's local space and a
// scale factor per axis.
struct AnimatorPose {
    Vector3 offset;
    Vector3 scale = Vector3::One();
};

class Animator final : public Component {
public:
    static constexpr size_t kLogCapacity = 128;

    // Motion tuning. The walking parameter is the boolean that makes the model bob.
    const std::string& WalkingParameter() const { return walkingParameter_; }
    void SetWalkingParameter(std::string name);
    float bobHeight = 0.06f;  // local units at the top of a step
    float stepsPerSecond = 4;
    float hopHeight = 0.12f;
    float hopSeconds = 0.35f;
    float hopSquash = 0.15f;  // the share the model flattens by at the start and end of a hop

    void AddBool(std::string name, bool initial = false);
    void AddTrigger(std::string name);
    bool HasParameter(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false for an undeclared name
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Oldest first.
    std::span<const AnimatorCall> Calls() const;
    void ClearCalls() { calls_.clear(); }
    size_t CountCalls(AnimatorCall::Kind kind, std::string_view name) const;

    AnimatorPose Pose() const;
    bool IsWalking() const { return walking_; }
    bool IsHopping() const { return hopTime_ >= 0; }

protected:
    void OnEveryFrame() override;

private:
    struct Parameter {
        std::string name;
        bool isTrigger = false;
        bool value = false;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    void FindWalkingParameter();
    void Record(AnimatorCall::Kind kind, std::string_view name, bool value, bool known);
    bool ConsumeTriggers();
    bool IsAtRest() const;
    void AdvanceBob(float dt);

    // What a frame and the pose read first, beside the tuning; the names and the log after them.
    // Whether the walking parameter is a declared bool that is on, kept with every change of it, so
    // that a frame reads one flag.
    bool walking_ = false;
    // False only when no trigger is set: a frame with none set does not look through them.
    bool anyTriggerSet_ = false;
    // False only when the model rests on the ground (no step under way).
    bool stepUnderWay_ = false;
    float bobPhase_ = 0;  // steps taken; the fraction is the step under way
    float hopTime_ = -1;  // seconds into the current hop, or negative when none
    // Where the walking parameter is among parameters_, or -1: looked up again whenever either changes.
    int walkingIndex_ = -1;
    std::vector<Parameter> parameters_;
    std::string walkingParameter_ = "Moving";
    // The log keeps up to kLogSlack calls more than it shows, so that dropping the oldest moves the
    // rest once every kLogSlack calls instead of at every call.
    static constexpr size_t kLogSlack = kLogCapacity / 4;
    std::vector<AnimatorCall> calls_;
};

}  // namespace mf
