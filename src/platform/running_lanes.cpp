/*
 * Keeps components in lanes sorted by an order number, and within a lane in the order they were
 * added. Each lane holds several lists over the same slots, each kept twice: as links for walking
 * in slot order, and as one bit per slot for finding a neighbour without a walk. A component is
 * added first, then joins and leaves lists, and must have left them all before it is removed.
 * Removal leaves a null hole, so slot numbers hold until a sparse lane is closed up.
 */
#include "platform/running_lanes.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace mf {

namespace {
constexpr size_t kWordBits = 64;

uint64_t BitOf(size_t slot) { return uint64_t{1} << (slot % kWordBits); }
bool Has(const std::vector<uint64_t>& bits, size_t slot) { return bits[slot / kWordBits] & BitOf(slot); }
}  // namespace

// Nearest member strictly below `slot`, or null. The mask keeps only the lower bits of the first
// word: for slot 70 that is word 1, bits 0 to 5, so slots 64 to 69.
Component* RunningLane::MemberBefore(int l, uint32_t slot) const {
    const std::vector<uint64_t>& bits = lists[l].bits;
    size_t w = slot / kWordBits;
    uint64_t word = bits[w] & (BitOf(slot) - 1);
    while (!word) {
        if (w == 0) return nullptr;
        word = bits[--w];
    }
    return slots[w * kWordBits + (kWordBits - 1) - static_cast<size_t>(std::countl_zero(word))];
}

Component* RunningLane::MemberAfter(int l, uint32_t slot) const {
    const Component* last = lists[l].last;
    // This check also bounds the scan below: with a member beyond `slot`, a set bit is sure to
    // turn up before the words run out.
    if (!last || last->slot_ <= slot) return nullptr;
    const std::vector<uint64_t>& bits = lists[l].bits;
    size_t w = slot / kWordBits;
    // Shifting ~1 rather than shifting by one more keeps the count below 64: at slot 63 the mask
    // becomes 0 and the scan goes on to the next word.
    uint64_t word = bits[w] & (~uint64_t{1} << (slot % kWordBits));
    while (!word) word = bits[++w];  // ends at the last member at the latest
    return slots[w * kWordBits + static_cast<size_t>(std::countr_zero(word))];
}

void RunningLanes::Add(Component* c, int order) {
    RunningLane& lane = LaneFor(order);
    const size_t slot = lane.slots.size();
    lane.slots.push_back(c);
    if (slot % kWordBits == 0)
        for (auto& members : lane.lists) members.bits.push_back(0);
    c->lane_ = &lane;
    c->slot_ = static_cast<uint32_t>(slot);
}

void RunningLanes::Remove(Component* c) {
    for ([[maybe_unused]] bool in : c->inList_) assert(!in);
    RunningLane& lane = *c->lane_;
    lane.slots[c->slot_] = nullptr;
    ++lane.holes;
    freedSinceCloseUp_ = true;
    c->lane_ = nullptr;
}

// `c` must not be in list `l` already, or it would be counted twice.
void RunningLanes::Join(int l, Component* c) {
    RunningLane& lane = *c->lane_;
    RunningLane::Members& m = lane.lists[l];
    m.bits[c->slot_ / kWordBits] |= BitOf(c->slot_);
    c->inList_[l] = true;
    ++counts_[l];
    if (!m.last || m.last->slot_ < c->slot_) {  // the usual case: a newcomer, or the list's last
        c->nextInList_[l] = nullptr;
        (m.last ? m.last->nextInList_[l] : m.first) = c;
        m.last = c;
        return;
    }
    // `c` lies before the last member here, so `last` stands and only one link has to be found.
    Component* before = m.first->slot_ > c->slot_ ? nullptr : lane.MemberBefore(l, c->slot_);
    Component*& link = before ? before->nextInList_[l] : m.first;
    c->nextInList_[l] = link;
    link = c;
}

void RunningLanes::Leave(int l, Component* c) {
    RunningLane& lane = *c->lane_;
    RunningLane::Members& m = lane.lists[l];
    m.bits[c->slot_ / kWordBits] &= ~BitOf(c->slot_);
    c->inList_[l] = false;
    --counts_[l];
    // The links run forward only, so the bits supply the predecessor whose link must skip `c`.
    Component* before = m.first == c ? nullptr : lane.MemberBefore(l, c->slot_);
    (before ? before->nextInList_[l] : m.first) = c->nextInList_[l];
    if (m.last == c) m.last = before;
}

void RunningLanes::CloseUpSparseLanes() {
    // Below a few words of holes, passing them costs less than the closing up would.
    constexpr size_t kFewHoles = 4 * kWordBits;
    // A lane only grows sparser by a place freed: without one since the last look, none has.
    if (!freedSinceCloseUp_) return;
    freedSinceCloseUp_ = false;
    for (const auto& lane : lanes_)
        if (lane->holes > kFewHoles && lane->holes * 2 > lane->slots.size()) CloseUp(*lane);
}

// `kept` never passes `slot`, so no unread entry is overwritten.
void RunningLanes::CloseUp(RunningLane& lane) {
    // Slots keep their order, so the running order and the links stand; each bit moves with its slot.
    size_t kept = 0;
    for (size_t slot = 0; slot < lane.slots.size(); ++slot) {
        Component* c = lane.slots[slot];
        if (!c) continue;
        for (auto& members : lane.lists) {
            const bool member = Has(members.bits, slot);
            // Cleared before the new bit is set: while no hole has been met the two are the same
            // bit, and the other order would drop the member.
            members.bits[slot / kWordBits] &= ~BitOf(slot);
            if (member) members.bits[kept / kWordBits] |= BitOf(kept);
        }
        lane.slots[kept] = c;
        c->slot_ = static_cast<uint32_t>(kept);
        ++kept;
    }
    lane.slots.resize(kept);
    // Rounded up to match how Add grows the words: 64 kept slots leave one word, and the next Add,
    // at slot 64, appends the second.
    for (auto& members : lane.lists) members.bits.resize((kept + kWordBits - 1) / kWordBits);
    lane.holes = 0;
}

void RunningLanes::CopyAll(std::vector<Component*>& out) const {
    out.clear();
    for (const auto& lane : lanes_)
        for (Component* c : lane->slots)
            if (c) out.push_back(c);
}

// Inserting at the lower bound keeps the lanes sorted. They are held by pointer, so each
// component's `lane_` stays valid when the vector shifts.
RunningLane& RunningLanes::LaneFor(int order) {
    const auto at = std::lower_bound(lanes_.begin(), lanes_.end(), order,
                                     [](const std::unique_ptr<RunningLane>& lane, int o) { return lane->order < o; });
    if (at != lanes_.end() && (*at)->order == order) return **at;
    auto lane = std::make_unique<RunningLane>();
    lane->order = order;
    return **lanes_.insert(at, std::move(lane));
}

size_t RunningLanes::IndexOf(const RunningLane* lane) const {
    for (size_t i = 0; i < lanes_.size(); ++i)
        if (lanes_[i].get() == lane) return i;
    assert(false);
    return lanes_.size();
}

}  // namespace mf
