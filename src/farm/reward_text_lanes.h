#pragma once
// Keeps floating rewards of neighbouring animals from printing over each other: a reward that
// rises while another is still rising close beside it starts one lane higher, in the first lane
// no such neighbour uses.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace mf {

class RewardTextLanes : public Component {
public:
    Handle<SceneObject> text;  // the child that rises; its height is what a lane changes
    float laneHeight = 0.45f;
    // Rewards whose feet are closer than this (x across the view, z into it) are neighbours.
    float neighbourWidth = 1.4f;
    float neighbourDepth = 0.9f;
    float riseSeconds = 1.1f;

    int Lane() const { return lane_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool IsNeighbourOf(const RewardTextLanes& other) const;
    int FirstFreeLane() const;

    static std::vector<RewardTextLanes*>& Rising();

    float baseHeight_ = 0;
    bool baseKnown_ = false;
    double startedAt_ = 0;
    int lane_ = 0;
};

}  // namespace mf
