/*
 * Spreads amounts, dates and flags over the integer, float and string entries of the current
 * preferences store. A compound value takes several keys, each the base key plus a suffix, and a
 * single one of them decides whether the value counts as present. AmountKeyWriter stores the same
 * pair as SetAlphabeticNotation but remembers what it last put there, so repeated writes touch
 * only the keys that changed. The store is looked up on each call, and that writer alone carries
 * state between calls.
 */
#include "economy/ppfs.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "platform/preferences_store.h"

namespace mf {

namespace {

// Renaming a suffix leaves values saved under the old one unread. The two amount suffixes are
// repeated in saved_state_reader.cpp and must stay equal there.
constexpr std::string_view kMagnitudeSuffix = "_mag";
constexpr std::string_view kCoefficientSuffix = "_coeff";
constexpr std::string_view kDaySuffix = "_day";
constexpr std::string_view kMonthSuffix = "_month";
constexpr std::string_view kYearSuffix = "_year";
constexpr std::string_view kHourSuffix = "_hour";
constexpr std::string_view kMinuteSuffix = "_minute";
constexpr std::string_view kSecondSuffix = "_second";
constexpr std::string_view kMillisecondSuffix = "_millisecond";

PreferencesStore& Store() { return PreferencesStore::Current(); }

}  // namespace

void PPFS::SetAlphabeticNotation(std::string_view key, const BigAmount& value) {
    Store().SetInt(SavedKey(key, kMagnitudeSuffix), value.magnitude);
    Store().SetFloat(SavedKey(key, kCoefficientSuffix), static_cast<float>(value.coefficient));
}

AmountKeyWriter::AmountKeyWriter(std::string_view key)
    : magnitudeKey_(key, kMagnitudeSuffix), coefficientKey_(key, kCoefficientSuffix) {}

void AmountKeyWriter::Write(const BigAmount& value) {
    PreferencesStore& store = Store();
    // Narrowed before the comparison, so a change too small for a float causes no write.
    const auto coefficient = static_cast<float>(value.coefficient);
    // By its bits, as the store compares a float: -0 over 0 is a change.
    const auto coefficientBits = std::bit_cast<std::uint32_t>(coefficient);
    // A new or forgotten writer has a null store_, which matches no store, so both keys get
    // written; a switch to another store has the same effect. Otherwise, going from coefficient
    // 1.5 to 1.75 at an unchanged magnitude writes the coefficient key alone.
    const bool known = store_ == &store;
    if (!known || magnitude_ != value.magnitude) store.SetInt(magnitudeKey_, value.magnitude);
    if (!known || coefficientBits_ != coefficientBits) store.SetFloat(coefficientKey_, coefficient);
    store_ = &store;
    magnitude_ = value.magnitude;
    coefficientBits_ = coefficientBits;
}

BigAmount PPFS::GetAlphabeticNotation(std::string_view key, double defaultValue) {
    const SavedKey magnitudeKey(key, kMagnitudeSuffix);
    // The magnitude key alone decides presence; a coefficient without it is ignored.
    if (!Store().HasKey(magnitudeKey)) return BigAmount(defaultValue);
    const float coefficient = Store().GetFloat(SavedKey(key, kCoefficientSuffix), 0.0f);
    return BigAmount(static_cast<double>(coefficient), Store().GetInt(magnitudeKey));
}

bool PPFS::HasAlphabeticNotationKey(std::string_view key) { return Store().HasKey(SavedKey(key, kMagnitudeSuffix)); }

void PPFS::SetDateTime(std::string_view key, const DateTime& value) {
    Store().SetInt(SavedKey(key, kDaySuffix), value.day);
    Store().SetInt(SavedKey(key, kMonthSuffix), value.month);
    Store().SetInt(SavedKey(key, kYearSuffix), value.year);
    Store().SetInt(SavedKey(key, kHourSuffix), value.hour);
    Store().SetInt(SavedKey(key, kMinuteSuffix), value.minute);
    Store().SetInt(SavedKey(key, kSecondSuffix), value.second);
    Store().SetInt(SavedKey(key, kMillisecondSuffix), value.millisecond);
}

DateTime PPFS::GetDateTime(std::string_view key) {
    DateTime value;
    value.year = Store().GetInt(SavedKey(key, kYearSuffix));
    value.month = Store().GetInt(SavedKey(key, kMonthSuffix));
    value.day = Store().GetInt(SavedKey(key, kDaySuffix));
    value.hour = Store().GetInt(SavedKey(key, kHourSuffix));
    value.minute = Store().GetInt(SavedKey(key, kMinuteSuffix));
    value.second = Store().GetInt(SavedKey(key, kSecondSuffix));
    // A date saved with a nonzero millisecond therefore compares unequal to what is read back.
    value.millisecond = 0;
    return value;
}

// Tests the day alone, the first key SetDateTime writes, so it says nothing about the other six.
bool PPFS::HasDateTimeKey(std::string_view key) { return Store().HasKey(SavedKey(key, kDaySuffix)); }

void PPFS::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

bool PPFS::GetBool(std::string_view key, bool defaultValue) {
    if (!Store().HasKey(key)) return defaultValue;
    // A stored 2 reads as false, not as defaultValue.
    return Store().GetInt(key) == 1;
}

bool PPFS::HasBoolKey(std::string_view key) { return Store().HasKey(key); }

void SetTextFlag(std::string_view key, bool value) { Store().SetString(key, value ? "True" : "False"); }

bool GetTextFlag(std::string_view key) { return ParseTextFlag(Store().GetString(key, "false")); }

bool ParseTextFlag(std::string_view text) {
    // The cast matters: std::isspace is undefined for a negative char, which text beyond ASCII can
    // contain.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    constexpr std::string_view kTrue = "true";
    // Passing both ends makes the lengths count too, so "tru" and "true1" both fail. Only the
    // input is lowered; kTrue must stay in lower case.
    return std::equal(text.begin(), text.end(), kTrue.begin(), kTrue.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace mf
