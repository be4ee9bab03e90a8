#pragma once
// Every component of the scene in running order (execution order, then creation), and the running
// lists drawn from them. Components of one execution order share a lane; within it each has a slot,
// handed out as it joins the scene, so slot order is creation order. A running list keeps one bit a
// slot in every lane and links its members, each to the next: a walk follows the links, a pointer a
// step, and joining or leaving sets a bit and finds the neighbour before it among the bits nearby,
// where a sorted array would move everything after the place.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.h"

namespace mf {

enum class RunningList { kEveryFrame, kAfterFrame, kReadyToStart };

struct RunningLane {
    struct Members {
        Component* first = nullptr;
        Component* last = nullptr;
        std::vector<uint64_t> bits;  // one a slot
    };
    int order = 0;
    std::vector<Component*> slots;  // null where the component was freed
    Members lists[kRunningListCount];
    size_t holes = 0;

    // The member of list `l` nearest before or after `slot`, or null.
    Component* MemberBefore(int l, uint32_t slot) const;
    Component* MemberAfter(int l, uint32_t slot) const;
};

class RunningLanes {
public:
    // A place in a lane for a component joining the scene, after every one there.
    void Add(Component* c, int order);
    // Frees the place of a component on its way out; it must be in no list by now.
    void Remove(Component* c);
    // Puts `c` into the list or takes it out, as `wanted` says.
    void Place(RunningList list, Component* c, bool wanted) {
        const int l = static_cast<int>(list);
        if (c->inList_[l] == wanted) return;
        if (wanted)
            Join(l, c);
        else
            Leave(l, c);
    }
    static bool Holds(RunningList list, const Component* c) { return c->inList_[static_cast<int>(list)]; }
    bool Empty(RunningList list) const { return counts_[static_cast<int>(list)] == 0; }
    // A lane mostly made of freed places is closed up. Only between walks: it renumbers the slots.
    void CloseUpSparseLanes();
    // Every component not freed yet, in running order.
    void CopyAll(std::vector<Component*>& out) const;

    // Calls `visit` for each member of `list` in running order. A visit may make others join or
    // leave: the walk goes on after the visited place, so later members run as they stand now and
    // earlier ones that joined wait for the next walk.
    template <class Visit>
    void Walk(RunningList list, Visit&& visit) {
        const int l = static_cast<int>(list);
        for (size_t laneAt = 0; laneAt < lanes_.size(); ++laneAt) {
            const RunningLane* lane = lanes_[laneAt].get();
            for (Component* c = lane->lists[l].first; c;) {
                visit(c);
                c = c->inList_[l] ? c->nextInList_[l] : lane->MemberAfter(l, c->slot_);
            }
            // A lane made during a visit (a new execution order) may have moved this one along.
            if (lanes_[laneAt].get() != lane) laneAt = IndexOf(lane);
        }
    }

private:
    void Join(int l, Component* c);
    void Leave(int l, Component* c);
    RunningLane& LaneFor(int order);
    size_t IndexOf(const RunningLane* lane) const;
    static void CloseUp(RunningLane& lane);

    std::vector<std::unique_ptr<RunningLane>> lanes_;  // by execution order
    size_t counts_[kRunningListCount] = {};            // members of each list
    bool freedSinceCloseUp_ = false;                   // a place was freed since the last look for sparse lanes
};

}  // namespace mf
