/*
 * Turns a 128-bit identifier into its hyphenated text and back, and finds the identity that covers
 * a scene object. ToString and Parse walk the same table of group lengths, so text written by one
 * is read back by the other into the same bytes.
 */
#include "land/object_identity.h"

#include "platform/scene_object.h"

namespace mf {
namespace {

constexpr int kGroupLengths[] = {8, 4, 4, 4, 12};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    size_t byte = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0) text.push_back('-');
        for (int i = 0; i < kGroupLengths[group] / 2; ++i, ++byte) {
            // The high half of a byte comes first: 0x3f becomes '3', then 'f'.
            text.push_back(kDigits[bytes[byte] >> 4]);
            text.push_back(kDigits[bytes[byte] & 0x0f]);
        }
    }
    return text;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // 32 digits and 4 hyphens make 36, so once this holds, the unchecked reads at text[at++]
    // cannot run past the end.
    if (text.size() != 36) return std::nullopt;
    Guid guid;
    size_t at = 0, byte = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0 && text[at++] != '-') return std::nullopt;
        for (int i = 0; i < kGroupLengths[group] / 2; ++i, ++byte) {
            const int high = HexValue(text[at++]);
            const int low = HexValue(text[at++]);
            // A hyphen in a digit's place also gives -1 and ends here.
            if (high < 0 || low < 0) return std::nullopt;
            guid.bytes[byte] = static_cast<uint8_t>(high << 4 | low);
        }
    }
    return guid;
}

bool Guid::IsEmpty() const {
    for (uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

const ObjectIdentity* FindIdentity(const SceneObject& object) { return object.GetComponentInParent<ObjectIdentity>(); }

}  // namespace mf
