/*
 * Keeps the program-wide table of layer names and answers lookups by scanning it, remembering the
 * latest answer. Define and Register change the table, so each drops that answer after writing.
 */
#include "platform/layers.h"

#include <array>

namespace mf {
namespace {

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> initial;
        initial[Layers::kDefault] = "Default";
        return initial;
    }();
    return names;
}

// Objects are asked about by layer name as often as every fixed step, mostly for one name: the last
// answer is kept until a layer is named again.
struct LastLookup {
    std::string name;
    int layer = -1;
    // Separate from layer because -1 is itself an answer worth keeping: no layer has that name.
    bool known = false;
};

LastLookup& Last() {
    static LastLookup last;
    return last;
}

int FindLayer(std::string_view name) {
    // An empty name would match the first unnamed layer, so NameToLayer turns it away beforehand.
    const auto& names = Names();
    for (int i = 0; i < Layers::kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

}  // namespace

bool Layers::Define(int index, std::string_view name) {
    if (index < 0 || index >= kCount || name.empty()) return false;
    auto& names = Names();
    // Clearing comes before the write: with "Tree" on layer 3, defining it on 5 empties 3, then
    // fills 5.
    for (std::string& existing : names)
        if (existing == name) existing.clear();
    names[index] = std::string(name);
    Last().known = false;
    return true;
}

int Layers::Register(std::string_view name) {
    if (name.empty()) return -1;
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = 1; i < kCount; ++i)
        if (names[i].empty()) {
            names[i] = std::string(name);
            // NameToLayer above has just remembered -1 for this name; without this, the next
            // lookup would still return -1.
            Last().known = false;
            return i;
        }
    return -1;
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    LastLookup& last = Last();
    if (last.known && last.name == name) return last.layer;
    last.name.assign(name);
    last.layer = FindLayer(name);
    last.known = true;
    return last.layer;
}

const std::string& Layers::LayerToName(int index) {
    static const std::string none;
    // Refers to the live table entry, so a later Define can change the text a caller holds.
    return index >= 0 && index < kCount ? Names()[index] : none;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // Names on layers 3 and 5 give 8 | 32 = 40.
    for (std::string_view name : names) mask |= Of(Layers::NameToLayer(name));
    return mask;
}

}  // namespace mf
