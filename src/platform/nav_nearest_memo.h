#pragma once
// The answers to recent nearest-polygon questions put to the walkable surface. Agents ask the same
// question over and over: one standing still asks where it stands every frame, and a plan asks where
// the agent and its target are once for the route and again for the check that follows it. The
// answer depends on nothing but the surface and the question, so a question asked before is read
// back instead of searched for again. A new surface forgets everything.
#include <array>
#include <cstdint>

namespace mf {

class NavNearestMemo {
public:
    struct Answer {
        bool found = false;
        std::uint64_t polygon = 0;  // the surface's own reference to the polygon found
        std::array<float, 3> point{};
    };

    // The answer remembered for the box `centre` ± `half`, or null.
    const Answer* Recall(const float* centre, const float* half) const;
    void Remember(const float* centre, const float* half, const Answer& answer);
    void Forget();

private:
    // Direct-mapped: a question evicts whatever shared its slot. A few frames of a big crowd's
    // questions fit, so an agent standing still keeps finding its own.
    static constexpr std::size_t kSlots = 2048;
    struct Question {
        std::array<float, 6> box{};  // centre then half extents, compared bit for bit
        bool operator==(const Question&) const;
    };
    struct Slot {
        Question question;
        Answer answer;
        std::uint32_t generation = 0;  // 0: never written
    };

    static Question Ask(const float* centre, const float* half);
    static std::size_t SlotOf(const Question& question);

    std::array<Slot, kSlots> slots_{};
    std::uint32_t generation_ = 1;
};

}  // namespace mf
