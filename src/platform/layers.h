#pragma once
// Named physics layers. A scene object sits on one layer, 0..31; queries filter by a 32-bit mask
// with one bit per layer. The names live in one registry for the whole program, because the
// farm names its layers once and every scene shares them. Layer 0 is "Default" from the start.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mf {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;

    // Gives layer `index` the name; a name belongs to one layer only, so naming a second layer
    // with it takes it off the first. False (and nothing changes) for an index outside 0..31 or
    // an empty name.
    static bool Define(int index, std::string_view name);
    // The layer of that name, naming the first unnamed layer from 1 up when it has none yet;
    // -1 when every layer is taken.
    static int Register(std::string_view name);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or an index outside 0..31.
    static const std::string& LayerToName(int index);
};

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    // The mask of one layer; empty for an index outside 0..31.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < Layers::kCount ? LayerMask(1u << layer) : Nothing();
    }
    // The mask of the named layers. Names no layer has add nothing, so a typo shows up as a
    // query that finds nothing rather than one that finds everything.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    static int NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }

    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
    constexpr bool IsEmpty() const { return value == 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    LayerMask& operator|=(LayerMask o) {
        value |= o.value;
        return *this;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace mf
