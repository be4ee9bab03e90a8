#pragma once
// Saved-state encodings shared by every owner of persistent state, over the current preferences
// store. There is no save file format beyond the keys (save_keys.h): no version marker, no game
// identifier, and keys are never deleted.
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/big_amount.h"
#include "economy/save_keys.h"

namespace mf {

// A calendar date and time of day, as the date encoding stores it.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    bool operator==(const DateTime&) const = default;
};

class PPFS {
public:
    PPFS() = delete;

    // K + "_mag" (integer) first, then K + "_coeff" (float). The coefficient is narrowed to a
    // float, so a saved amount keeps about seven significant digits.
    static void SetAlphabeticNotation(std::string_view key, const BigAmount& value);
    // The stored amount, normalised; defaultValue when K + "_mag" is absent. A stored magnitude
    // without its coefficient reads as zero.
    static BigAmount GetAlphabeticNotation(std::string_view key, double defaultValue);
    static bool HasAlphabeticNotationKey(std::string_view key);

    // Seven integers, K + "_day", "_month", "_year", "_hour", "_minute", "_second" and
    // "_millisecond", written in that order.
    static void SetDateTime(std::string_view key, const DateTime& value);
    // The stored date truncated to the whole second: the millisecond is written but never read.
    // Keys that were never written read as zeros, which is no calendar date.
    static DateTime GetDateTime(std::string_view key);
    static bool HasDateTimeKey(std::string_view key);

    // The integer 1 or 0 under K itself.
    static void SetBool(std::string_view key, bool value);
    // True exactly when K holds the integer 1; defaultValue when K is absent.
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool HasBoolKey(std::string_view key);
};

class PreferencesStore;

// One amount key written over and over, as a balance is after every credit: its two keys are built
// once, and a write skips a key that already holds what this writer last put there, in the same
// store. The store is left exactly as a full write would leave it, as long as nothing else writes
// these keys; a writer that may not be the last to have written them is told to Forget.
class AmountKeyWriter {
public:
    explicit AmountKeyWriter(std::string_view key);

    // What SetAlphabeticNotation would store, in the same order.
    void Write(const BigAmount& value);
    // The next write writes both keys, whatever this writer put there before.
    void Forget() { store_ = nullptr; }

private:
    SavedKey magnitudeKey_;
    SavedKey coefficientKey_;
    const PreferencesStore* store_ = nullptr;
    std::int32_t magnitude_ = 0;
    std::uint32_t coefficientBits_ = 0;
};

// The two flags kept as the text of a boolean, "True" or "False", rather than as a PPFS flag.
void SetTextFlag(std::string_view key, bool value);
// True when the stored text, trimmed, is "true" in any letter case. An absent key reads as the
// text "false"; any other text reads as false too, rather than stopping the game over one key.
bool GetTextFlag(std::string_view key);
bool ParseTextFlag(std::string_view text);

}  // namespace mf
