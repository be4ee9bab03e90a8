#pragma once
// Every key the game saves, spelled once. The saved text is what old saves are read by, so a
// constant here is never renamed in its quotes; the owners' own constants refer to these, and every
// composite key is built by the one function below that the game itself calls.
//
// Amount keys stand for their "_mag" and "_coeff" pair. The balances are saved under the names of
// their resource types ("Coins", "Wood", "Tile").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/resource_type.h"

namespace mf {

// A key built on the stack: the roster writes one key per animal and the balances are written after
// every credit, so building a key must not cost a heap allocation. Longer keys than the buffer holds
// still work; they spill to the heap.
class SavedKey {
public:
    SavedKey(std::string_view base, std::string_view suffix);
    SavedKey(std::string_view base, std::int64_t number);
    SavedKey(const SavedKey& other) : SavedKey(other.View(), std::string_view{}) {}
    SavedKey& operator=(const SavedKey&) = delete;

    std::string_view View() const { return spill_.empty() ? std::string_view(buffer_, length_) : spill_; }
    operator std::string_view() const { return View(); }          // NOLINT: reads as the key it is
    operator std::string() const { return std::string(View()); }  // NOLINT: for callers keeping a key

private:
    void Assign(std::string_view base, std::string_view suffix);

    char buffer_[96];
    std::size_t length_ = 0;
    std::string spill_;
};

namespace save_keys {

inline constexpr char SPAWNED_ANIMAL_COUNT[] = "SPAWNED_ANIMAL_COUNT";
inline constexpr char LAST_UNLOCK_ANIMAL_INDEX[] = "LAST_UNLOCK_ANIMAL_INDEX";
// Followed by the roster position in decimal, nothing between.
inline constexpr char SPAWNED_ANIMAL_INDEXES[] = "SPAWNED_ANIMAL_INDEXES";
// Followed by the animal id in decimal: how often the shop sold that animal.
inline constexpr char ANIMAL_INDEX_PREFIX[] = "ANIMAL_INDEX_";
inline constexpr char HAS_INITIALIZED_GAME[] = "HAS_INITIALIZED_GAME";
// After a land piece's persistent identifier. The saved text starts with an underscore and a
// capital, which no C++ name may, hence the suffix in the names.
inline constexpr char IS_UNLOCKED_SUFFIX[] = "_IS_UNLOCKED";
inline constexpr char CURRENT_GIVEN_SUFFIX[] = "_CURRENT_GIVEN";
inline constexpr char LAST_BUILD_INDEX_SUFFIX[] = "_LAST_BUILD_INDEX";

// "Coins", "Wood", "Tile": the balance of a resource type (an amount key).
SavedKey BalanceKey(ResourceType type);
// "SPAWNED_ANIMAL_INDEXES" + i: the level of the i-th animal of the roster.
SavedKey SpawnedAnimalIndexKey(int rosterPosition);
// "ANIMAL_INDEX_" + id: the shop's purchase count of that animal.
SavedKey AnimalPurchaseCountKey(int animalId);
// The piece's identifier + one of the three suffixes above.
SavedKey LandPieceKey(std::string_view pieceIdentifier, std::string_view suffix);

}  // namespace save_keys

}  // namespace mf
