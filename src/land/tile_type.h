#pragma once
// What a square of farm land is for. The numbers are the ones the scene data stores.
#include <cstdint>

namespace mf {

enum class TileType : int32_t {
    Animal = 0,
    Tree = 1,
    Building = 2,
};

}  // namespace mf
