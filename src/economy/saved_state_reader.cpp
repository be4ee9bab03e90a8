/*
 * Reads integers, amounts and text flags from the store and checks each before handing it out. A
 * value's kind is found by reading it with two different defaults, since the typed getters do not
 * report a mismatch. A bad value is logged, overwritten in the store and returned in its corrected
 * form, so the next read finds nothing to correct. An absent key yields its default without a
 * report or a write.
 */
#include "economy/saved_state_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "economy/ppfs.h"
#include "platform/debug_log.h"
#include "platform/preferences_store.h"

namespace mf {
namespace {

// These must equal the suffixes in ppfs.cpp, which writes the pair read here.
constexpr std::string_view kMagnitudeSuffix = "_mag";
constexpr std::string_view kCoefficientSuffix = "_coeff";

// The store reads a key of another kind as the default it is given; a key that reads as two
// different defaults holds no value of the asked kind.
bool HoldsInt(const PreferencesStore& store, std::string_view key) {
    // A stored 0 fails the first test but passes the second, where it reads as 0 instead of the
    // default 1. A stored text reads as 0 and then as 1, so it fails both.
    return store.GetInt(key, 0) != 0 || store.GetInt(key, 1) != 1;
}
bool HoldsFloat(const PreferencesStore& store, std::string_view key) {
    const float first = store.GetFloat(key, 0.0f);
    return first != 0.0f || store.GetFloat(key, 1.0f) != 1.0f;  // a saved NaN fails both tests
}
bool HoldsString(const PreferencesStore& store, std::string_view key) {
    return store.GetString(key, "0") != "0" || store.GetString(key, "1") != "1";
}

// "false" in any letter case, with surrounding blanks, as the flag parse reads "true".
bool IsFalseText(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    constexpr std::string_view kFalse = "false";
    return std::equal(text.begin(), text.end(), kFalse.begin(), kFalse.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The quotes keep an empty or blank text visible in the log line.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

}  // namespace

// The store current at this moment is kept for the reader's whole life, whereas PPFS looks it up
// on each call.
SavedStateReader::SavedStateReader(DebugLog& log) : SavedStateReader(log, PreferencesStore::Current()) {}

SavedStateReader::SavedStateReader(DebugLog& log, PreferencesStore& store) : log_(log), store_(store) {}

bool SavedStateReader::Has(std::string_view key) const { return store_.HasKey(key); }

std::int32_t SavedStateReader::Int(std::string_view key, std::int32_t defaultValue, SavedRange range) {
    // Must come before the kind check: an absent key also echoes both defaults and would be
    // reported as a wrong kind.
    if (!store_.HasKey(key)) return defaultValue;
    if (!HoldsInt(store_, key)) {
        Report(key, "a value that is not a whole number", std::to_string(defaultValue));
        // The default is stored and returned without being held to the range, so callers should
        // pass one that lies inside it.
        store_.SetInt(key, defaultValue);
        return defaultValue;
    }
    const std::int32_t saved = store_.GetInt(key);
    // With the range 0 to 100, a saved -5 becomes 0 and 250 becomes 100. std::clamp needs lowest
    // to be no greater than highest.
    const std::int32_t kept = std::clamp(saved, range.lowest, range.highest);
    if (kept != saved) {
        Report(key,
               std::to_string(saved) + ", outside " + std::to_string(range.lowest) + " to " +
                   std::to_string(range.highest),
               std::to_string(kept));
        store_.SetInt(key, kept);
    }
    return kept;
}

// Called by Count when the run of items ends early: 5 announced with items 0, 1 and 3 present
// stores 2, because counting stops at the first gap.
void SavedStateReader::CorrectCount(std::string_view countKey, std::int32_t announced, int present) {
    Report(countKey, std::to_string(announced) + " but the save holds " + std::to_string(present) + " of them",
           std::to_string(present));
    store_.SetInt(countKey, present);
}

BigAmount SavedStateReader::Amount(std::string_view key, double defaultValue) {
    const SavedKey magnitudeKey(key, kMagnitudeSuffix);
    const SavedKey coefficientKey(key, kCoefficientSuffix);
    if (!store_.HasKey(magnitudeKey)) return BigAmount(defaultValue);
    const bool coefficientPresent = store_.HasKey(coefficientKey);
    std::string problem;
    if (!HoldsInt(store_, magnitudeKey)) {
        problem = "a magnitude that is not a whole number";
    } else if (coefficientPresent && !HoldsFloat(store_, coefficientKey)) {
        problem = "a coefficient that is not a number";
    } else if (coefficientPresent) {
        const float coefficient = store_.GetFloat(coefficientKey);
        // HoldsFloat accepts a NaN as a float, so it has to be caught here.
        if (std::isnan(coefficient)) problem = "a coefficient that is not a number";
        if (coefficient < 0) problem = "a negative amount";
        // Tested last, so negative infinity is reported as infinite rather than negative.
        if (std::isinf(coefficient)) problem = "an infinite amount";
    }
    // A missing coefficient is no problem here: the amount reads as zero with no report and no
    // write.
    if (problem.empty())
        return BigAmount(static_cast<double>(store_.GetFloat(coefficientKey)), store_.GetInt(magnitudeKey));
    Report(key, problem, "0");
    // Both keys are reset even when only one was bad, so the pair again forms a readable zero.
    store_.SetInt(magnitudeKey, 0);
    store_.SetFloat(coefficientKey, 0.0f);
    return BigAmount::Zero();
}

bool SavedStateReader::TextFlag(std::string_view key) {
    if (!store_.HasKey(key)) return false;
    if (!HoldsString(store_, key)) {
        Report(key, "a value that is not text", "false");
        // Spelled as SetTextFlag writes it; the parse ignores case.
        store_.SetString(key, "False");
        return false;
    }
    const std::string text = store_.GetString(key);
    if (ParseTextFlag(text)) return true;
    // A text such as " FALSE " is accepted and left as stored, while "yes" is reported and
    // replaced.
    if (!IsFalseText(text)) {
        Report(key, Quoted(text), "false");
        store_.SetString(key, "False");
    }
    return false;
}

void SavedStateReader::Report(std::string_view key, std::string_view found, std::string_view readAs) {
    // A negative Wood balance gives: save: Wood held a negative amount; read as 0.
    log_.Write("save: " + std::string(key) + " held " + std::string(found) + "; read as " + std::string(readAs));
}

}  // namespace mf
