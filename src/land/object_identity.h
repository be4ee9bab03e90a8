#pragma once
// A stable identity for a scene object: a 128-bit identifier given once when the scene is
// authored, so it is the same on every run and can key the object's saved state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace mf {

struct Guid {
    std::array<uint8_t, 16> bytes{};

    // 32 lowercase hexadecimal digits in groups of 8, 4, 4, 4 and 12, joined by hyphens.
    std::string ToString() const;
    // Reads that form (either letter case); empty for anything else.
    static std::optional<Guid> Parse(std::string_view text);
    bool IsEmpty() const;
    bool operator==(const Guid&) const = default;
};

class ObjectIdentity : public Component {
public:
    Guid guid;  // editor-set

    ObjectIdentity() = default;
    explicit ObjectIdentity(Guid id) : guid(id) {}
};

// The identity on `object` or, failing that, on its nearest ancestor; nullptr when there is none.
const ObjectIdentity* FindIdentity(const SceneObject& object);

}  // namespace mf
