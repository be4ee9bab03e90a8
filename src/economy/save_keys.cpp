/*
 * Joins two pieces of text into one storage key, in the object's own buffer when they fit and in a
 * heap string when they do not. Every constructor ends in Assign, and the save_keys functions only
 * choose the pieces.
 */
#include "economy/save_keys.h"

#include <charconv>
#include <cstring>

namespace mf {

SavedKey::SavedKey(std::string_view base, std::string_view suffix) { Assign(base, suffix); }

SavedKey::SavedKey(std::string_view base, std::int64_t number) {
    // The longest 64-bit number takes 20 characters with its sign, so the conversion always fits.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    Assign(base, error == std::errc() ? std::string_view(digits, static_cast<std::size_t>(end - digits)) : "");
}

void SavedKey::Assign(std::string_view base, std::string_view suffix) {
    const std::size_t length = base.size() + suffix.size();
    // No terminator is stored, so exactly 96 characters still fit.
    if (length <= sizeof buffer_) {
        // An empty part may have no storage at all, which memcpy must not be handed.
        if (!base.empty()) std::memcpy(buffer_, base.data(), base.size());
        if (!suffix.empty()) std::memcpy(buffer_ + base.size(), suffix.data(), suffix.size());
        length_ = length;
        return;
    }
    // length_ stays 0 on this path; View picks spill_ because it is not empty.
    spill_.reserve(length);
    spill_.append(base).append(suffix);
}

namespace save_keys {

// The key copies the characters, so the temporary name may die when this returns.
SavedKey BalanceKey(ResourceType type) { return SavedKey(ResourceTypeName(type), std::string_view{}); }

SavedKey SpawnedAnimalIndexKey(int rosterPosition) { return SavedKey(SPAWNED_ANIMAL_INDEXES, rosterPosition); }

SavedKey AnimalPurchaseCountKey(int animalId) { return SavedKey(ANIMAL_INDEX_PREFIX, animalId); }

SavedKey LandPieceKey(std::string_view pieceIdentifier, std::string_view suffix) {
    return SavedKey(pieceIdentifier, suffix);
}

}  // namespace save_keys

}  // namespace mf
