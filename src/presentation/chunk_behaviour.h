#pragma once
// How a resource chunk delivers its amount: a flight to the resource's HUD icon, a flight from the
// icon to a spot in the world, or, for the other kinds, at once and without a show.
#include <cstdint>

namespace mf {

enum class ChunkBehaviour : uint8_t {
    SendToUi = 0,
    SendToBackPack = 1,
    FadeToZero = 2,
    SendToAgent = 3,
    SendToInteractable = 4,
    SendToWorldFromUi = 5,
};

}  // namespace mf
