#pragma once
// The one checked way a saved key is read. A save is whatever the file holds: written by an older
// build, edited by hand, or damaged. A value the game cannot trust (of another kind, outside its
// range, negative or not a number where an amount is meant, a count beyond the keys it counts) is
// replaced by a safe one, said on the debug log, and written back, so the next commit corrects
// the save. A read never trusts such a value and never stops the game over it.
#include <cstdint>
#include <limits>
#include <string_view>

#include "economy/big_amount.h"
#include "economy/save_keys.h"

namespace mf {

class DebugLog;
class PreferencesStore;

struct SavedRange {
    std::int32_t lowest = 0;
    std::int32_t highest = std::numeric_limits<std::int32_t>::max();

    static constexpr SavedRange NotNegative() { return {}; }
};

class SavedStateReader {
public:
    explicit SavedStateReader(DebugLog& log);
    SavedStateReader(DebugLog& log, PreferencesStore& store);

    // The saved integer; `defaultValue` when the key is absent. A value of another kind reads as
    // the default, one outside `range` as the nearest end of it.
    std::int32_t Int(std::string_view key, std::int32_t defaultValue, SavedRange range);

    // How many items a count key announces, each item under itemKey(i) for i = 0 … count − 1. The
    // count is bounded by the items that really exist: a count the save cannot back is read as the
    // number of items present from 0 on, so no saved number makes the reader do more work than the
    // save holds. A negative count reads as 0.
    template <class ItemKey>
    int Count(std::string_view countKey, ItemKey&& itemKey) {
        const std::int32_t announced = Int(countKey, 0, SavedRange::NotNegative());
        int present = 0;
        while (present < announced && Has(itemKey(present))) ++present;
        if (present < announced) CorrectCount(countKey, announced, present);
        return present;
    }

    // A balance: a finite amount that is not negative. Absent keys give `defaultValue`; a negative
    // or non-number coefficient, or parts of the wrong kind, read as zero. A magnitude saved
    // without its coefficient reads as zero, as the encoding has always said.
    BigAmount Amount(std::string_view key, double defaultValue);

    // A flag kept as the text of a boolean: true for "true" in any letter case. Absent reads as
    // false; a value of another kind, or text that is neither "true" nor "false", reads as false.
    bool TextFlag(std::string_view key);

private:
    bool Has(std::string_view key) const;
    void CorrectCount(std::string_view countKey, std::int32_t announced, int present);
    void Report(std::string_view key, std::string_view found, std::string_view readAs);

    DebugLog& log_;
    PreferencesStore& store_;
};

}  // namespace mf
