#include "economy/ppfs.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/preferences_store.h"

namespace mf {

namespace {

constexpr std::string_view kMagnitudeSuffix = "_mag";
constexpr std::string_view kCoefficientSuffix = "_coeff";
constexpr std::string_view kDaySuffix = "_day";
constexpr std::string_view kMonthSuffix = "_month";
constexpr std::string_view kYearSuffix = "_year";
constexpr std::string_view kHourSuffix = "_hour";
constexpr std::string_view kMinuteSuffix = "_minute";
constexpr std::string_view kSecondSuffix = "_second";
constexpr std::string_view kMillisecondSuffix = "_millisecond";

// A base key with a suffix, built on the stack: balances are saved after every credit, and a
// land piece's keys are longer than a string keeps without the heap.
class SuffixedKey {
public:
    SuffixedKey(std::string_view base, std::string_view suffix) {
        const std::size_t length = base.size() + suffix.size();
        if (length <= sizeof buffer_) {
            std::memcpy(buffer_, base.data(), base.size());
            std::memcpy(buffer_ + base.size(), suffix.data(), suffix.size());
            view_ = {buffer_, length};
        } else {
            spill_.reserve(length);
            spill_.append(base).append(suffix);
            view_ = spill_;
        }
    }
    SuffixedKey(const SuffixedKey&) = delete;
    SuffixedKey& operator=(const SuffixedKey&) = delete;

    operator std::string_view() const { return view_; }  // NOLINT: reads as the key it is

private:
    char buffer_[128];
    std::string spill_;
    std::string_view view_;
};

PreferencesStore& Store() { return PreferencesStore::Current(); }

}  // namespace

void PPFS::SetAlphabeticNotation(std::string_view key, const BigAmount& value) {
    Store().SetInt(SuffixedKey(key, kMagnitudeSuffix), value.magnitude);
    Store().SetFloat(SuffixedKey(key, kCoefficientSuffix), static_cast<float>(value.coefficient));
}

BigAmount PPFS::GetAlphabeticNotation(std::string_view key, double defaultValue) {
    const SuffixedKey magnitudeKey(key, kMagnitudeSuffix);
    if (!Store().HasKey(magnitudeKey)) return BigAmount(defaultValue);
    const float coefficient = Store().GetFloat(SuffixedKey(key, kCoefficientSuffix), 0.0f);
    return BigAmount(static_cast<double>(coefficient), Store().GetInt(magnitudeKey));
}

bool PPFS::HasAlphabeticNotationKey(std::string_view key) { return Store().HasKey(SuffixedKey(key, kMagnitudeSuffix)); }

void PPFS::SetDateTime(std::string_view key, const DateTime& value) {
    Store().SetInt(SuffixedKey(key, kDaySuffix), value.day);
    Store().SetInt(SuffixedKey(key, kMonthSuffix), value.month);
    Store().SetInt(SuffixedKey(key, kYearSuffix), value.year);
    Store().SetInt(SuffixedKey(key, kHourSuffix), value.hour);
    Store().SetInt(SuffixedKey(key, kMinuteSuffix), value.minute);
    Store().SetInt(SuffixedKey(key, kSecondSuffix), value.second);
    Store().SetInt(SuffixedKey(key, kMillisecondSuffix), value.millisecond);
}

DateTime PPFS::GetDateTime(std::string_view key) {
    DateTime value;
    value.year = Store().GetInt(SuffixedKey(key, kYearSuffix));
    value.month = Store().GetInt(SuffixedKey(key, kMonthSuffix));
    value.day = Store().GetInt(SuffixedKey(key, kDaySuffix));
    value.hour = Store().GetInt(SuffixedKey(key, kHourSuffix));
    value.minute = Store().GetInt(SuffixedKey(key, kMinuteSuffix));
    value.second = Store().GetInt(SuffixedKey(key, kSecondSuffix));
    value.millisecond = 0;
    return value;
}

bool PPFS::HasDateTimeKey(std::string_view key) { return Store().HasKey(SuffixedKey(key, kDaySuffix)); }

void PPFS::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

bool PPFS::GetBool(std::string_view key, bool defaultValue) {
    if (!Store().HasKey(key)) return defaultValue;
    return Store().GetInt(key) == 1;
}

bool PPFS::HasBoolKey(std::string_view key) { return Store().HasKey(key); }

void SetTextFlag(std::string_view key, bool value) { Store().SetString(key, value ? "True" : "False"); }

bool GetTextFlag(std::string_view key) { return ParseTextFlag(Store().GetString(key, "false")); }

bool ParseTextFlag(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    constexpr std::string_view kTrue = "true";
    return std::equal(text.begin(), text.end(), kTrue.begin(), kTrue.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

namespace save_keys {

std::string SpawnedAnimalIndexKey(int rosterPosition) {
    return std::string(SPAWNED_ANIMAL_INDEXES) + std::to_string(rosterPosition);
}

std::string AnimalPurchaseCountKey(int animalId) { return std::string(ANIMAL_INDEX_PREFIX) + std::to_string(animalId); }

std::string LandPieceKey(std::string_view pieceIdentifier, std::string_view suffix) {
    return std::string(pieceIdentifier).append(suffix);
}

}  // namespace save_keys

}  // namespace mf
