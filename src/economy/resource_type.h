#pragma once
// The kinds of resource. Their names double as the storage keys of the balances, so renaming an
// enumerator would orphan every saved balance of that kind.
#include <cstdint>
#include <string>

namespace mf {

enum class ResourceType : std::int32_t {
    Coins = 0,
    Wood = 1,
    Tile = 2,  // no role in the economy: nothing credits, spends or shows it
};

// "Coins", "Wood", "Tile"; another value reads as its number. Short enough to stay off the heap.
std::string ResourceTypeName(ResourceType type);

}  // namespace mf
