#include "platform/nav_nearest_memo.h"

#include <bit>
#include <cstring>

namespace mf {

// By their bits, so a question differing only in the sign of a zero is a question of its own and
// the memo never answers anything but exactly what the surface was asked.
bool NavNearestMemo::Question::operator==(const Question& other) const {
    return std::memcmp(box.data(), other.box.data(), sizeof(box)) == 0;
}

NavNearestMemo::Question NavNearestMemo::Ask(const float* centre, const float* half) {
    return {{centre[0], centre[1], centre[2], half[0], half[1], half[2]}};
}

std::size_t NavNearestMemo::SlotOf(const Question& question) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const float f : question.box) hash = (hash ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29)) % kSlots;
}

const NavNearestMemo::Answer* NavNearestMemo::Recall(const float* centre, const float* half) const {
    const Question question = Ask(centre, half);
    const Slot& slot = slots_[SlotOf(question)];
    return slot.generation == generation_ && slot.question == question ? &slot.answer : nullptr;
}

void NavNearestMemo::Remember(const float* centre, const float* half, const Answer& answer) {
    const Question question = Ask(centre, half);
    Slot& slot = slots_[SlotOf(question)];
    slot = {question, answer, generation_};
}

void NavNearestMemo::Forget() {
    if (++generation_ != 0) return;
    // After four billion surfaces the generations come round again: start from clean slots.
    slots_.fill({});
    generation_ = 1;
}

}  // namespace mf
