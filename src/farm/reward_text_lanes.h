#pragma once
// Keeps floating rewards of neighbouring animals from printing over each other: a reward that
// rises while another is still rising close beside it starts one lane higher, in the first lane
// no such neighbour uses. A reward whose rise the eye would see over a patch kept clear (a land
// price on the ground) steps aside, across the view, just far enough to pass it by.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/vector.h"

namespace mf {

// A patch that rewards rise beside, never over, while it is enabled: level at its object's height
// (a price on the ground, or a countdown standing over a tree spot, taken at its middle).
class RewardKeepClear : public Component {
public:
    Vector2 halfSize{0.65f, 0.5f};  // x across the view, z into it, around the object's position

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class RewardTextLanes;
    static std::vector<RewardKeepClear*>& Enabled();
};

class RewardTextLanes : public Component {
public:
    Handle<SceneObject> text;  // the child that rises; its height is what a lane changes
    float laneHeight = 0.45f;
    // Rewards whose feet are closer than this (x across the view, z into it) are neighbours.
    float neighbourWidth = 1.4f;
    float neighbourDepth = 0.9f;
    float riseSeconds = 1.1f;
    // What the main camera's eye sees of a reward's rise against the ground: how far it climbs, its
    // half-width and half-height. The farm's view looks along +z, so stepping aside is along x.
    float riseHeight = 0.45f;  // the farm's reward climbs 0.3 to 0.4 in its life, its speed held down
    float halfWidth = 1.4f;    // "+ (coin) 2.08K" at the farm's reward size
    float halfHeight = 0.25f;
    float clearMargin = 0.1f;

    int Lane() const { return lane_; }
    // Whether this reward's text shows: when every lane beside it is taken, a burst of rewards is
    // so dense that one more number would only print over the others, so it is left unprinted (the
    // coins are in the counter either way).
    bool Printed() const { return printed_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool IsNeighbourOf(const RewardTextLanes& other) const;
    int FirstFreeLane() const;
    // How far across the view the text must move so no patch kept clear is seen under its rise.
    float StepAside(Vector3 textStart) const;

    static std::vector<RewardTextLanes*>& Rising();

    Vector3 baseLocal_;
    bool baseKnown_ = false;
    double startedAt_ = 0;
    int lane_ = 0;
    bool printed_ = true;
};

}  // namespace mf
