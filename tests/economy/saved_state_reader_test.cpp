// The checked read of saved keys: what a damaged or hand-edited save reads as, what the log says,
// and what the next commit writes back.
#include "economy/saved_state_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "economy/ppfs.h"
#include "platform/debug_log.h"
#include "platform/memory_preferences_store.h"

namespace mf {
namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class SavedStateReaderTest : public ::testing::Test {
protected:
    // The reader is built from the log and the store, so both are declared before it. It gets the
    // store directly and does not depend on the current one.
    MemoryPreferencesStore store;
    DebugLog log;
    SavedStateReader saved{log, store};

    // With no line or several, returns their number as text, so a failed comparison says how many
    // lines there were.
    std::string OnlyLine() const {
        const auto lines = log.Lines();
        if (lines.size() == 1) return lines.front();
        return std::to_string(lines.size()) + " lines";
    }
};

// A whole number outside the range moves to the nearest bound: -5 reads as 0 and the largest
// integer as 12. A value of another kind cannot be clamped and reads as the default 1, even the
// text 7. An absent key gives the same default but is no damage, so it is not logged.
TEST_F(SavedStateReaderTest, AnIntegerIsKeptInItsRangeAndOfItsKind) {
    struct Case {
        const char* what;
        std::function<void(PreferencesStore&)> save;
        std::int32_t expected;
        const char* line;  // nullptr: nothing to say
    };
    const SavedRange range{0, 12};
    const Case cases[] = {
        {"absent", [](PreferencesStore&) {}, 1, nullptr},
        {"in range", [](PreferencesStore& s) { s.SetInt("K", 12); }, 12, nullptr},
        {"negative", [](PreferencesStore& s) { s.SetInt("K", -5); }, 0, "save: K held -5, outside 0 to 12; read as 0"},
        {"too high", [](PreferencesStore& s) { s.SetInt("K", kMaxInt); }, 12,
         "save: K held 2147483647, outside 0 to 12; read as 12"},
        {"a float", [](PreferencesStore& s) { s.SetFloat("K", 3.5f); }, 1,
         "save: K held a value that is not a whole number; read as 1"},
        {"text", [](PreferencesStore& s) { s.SetString("K", "7"); }, 1,
         "save: K held a value that is not a whole number; read as 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferencesStore fresh;
        DebugLog caseLog;
        SavedStateReader reader(caseLog, fresh);
        // The value is saved after the reader is built, so the reader has to look at the store
        // when asked.
        c.save(fresh);
        EXPECT_EQ(reader.Int("K", 1, range), c.expected);
        if (c.line) {
            EXPECT_TRUE(caseLog.Contains(c.line)) << (caseLog.Lines().empty() ? "" : caseLog.Lines().front());
            // The fallback of -1 is not an expected value, so this also fails if the key was
            // removed instead of corrected.
            EXPECT_EQ(fresh.GetInt("K", -1), c.expected) << "the correction is written back";
        } else {
            EXPECT_TRUE(caseLog.Lines().empty());
        }
    }
}

TEST_F(SavedStateReaderTest, ACountIsBoundedByTheItemsTheSaveHolds) {
    // Names the key of item i. Count asks for these from 0 upwards to see how far the items really
    // go.
    const auto item = [](int i) { return SavedKey("ITEM", i); };
    for (int i = 0; i < 3; ++i) store.SetInt(item(i), 7);

    // A damaged count must not drive a loop of two billion steps; three items exist, so it reads
    // as 3.
    store.SetInt("COUNT", kMaxInt);
    EXPECT_EQ(saved.Count("COUNT", item), 3);
    EXPECT_EQ(OnlyLine(), "save: COUNT held 2147483647 but the save holds 3 of them; read as 3");
    EXPECT_EQ(store.GetInt("COUNT"), 3);

    log.Clear();
    store.SetInt("COUNT", 2);  // a roster that shrank leaves its old keys behind: the count wins
    EXPECT_EQ(saved.Count("COUNT", item), 2);
    store.SetInt("COUNT", -4);
    EXPECT_EQ(saved.Count("COUNT", item), 0);
    // This is the one line since the log was cleared, so the count of 2 before it was accepted
    // silently.
    EXPECT_EQ(OnlyLine(), "save: COUNT held -4, outside 0 to 2147483647; read as 0");

    log.Clear();
    store.SetInt(item(4), 7);  // a gap ends what the count can stand for
    store.SetInt("COUNT", 5);
    // Items 0, 1, 2 and 4 exist, so a count of 5 falls to 3: the item beyond the gap is not
    // counted.
    EXPECT_EQ(saved.Count("COUNT", item), 3);
}

// A damaged amount reads as zero and not as the default of 1000, so breaking a balance does not
// refill it.
TEST_F(SavedStateReaderTest, ABalanceNeverReadsBelowZeroOrAsNotANumber) {
    struct Case {
        const char* what;
        std::int32_t magnitude;
        float coefficient;
        const char* line;
    };
    const Case cases[] = {
        {"negative coins", 3, -4.99f, "save: K held a negative amount; read as 0"},
        {"not a number", 1, kNaN, "save: K held a coefficient that is not a number; read as 0"},
        {"infinite", 2, kInfinity, "save: K held an infinite amount; read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferencesStore fresh;
        DebugLog caseLog;
        SavedStateReader reader(caseLog, fresh);
        fresh.SetInt("K_mag", c.magnitude);
        fresh.SetFloat("K_coeff", c.coefficient);
        EXPECT_TRUE(reader.Amount("K", 1000).IsZero());
        EXPECT_TRUE(caseLog.Contains(c.line)) << (caseLog.Lines().empty() ? "" : caseLog.Lines().front());
        // Both keys are rewritten, so the next read finds an ordinary zero with nothing left to
        // report.
        EXPECT_EQ(fresh.GetInt("K_mag", -1), 0) << "the correction is written back";
        EXPECT_EQ(fresh.GetFloat("K_coeff", -1), 0.0f);
    }
}

TEST_F(SavedStateReaderTest, AnAmountReadsAsTheEncodingSaysWhenItCanBeTrusted) {
    EXPECT_EQ(saved.Amount("Wood", 1000).ToDouble(), 1000);  // absent: the default
    // PPFS writes through the current store, so the fixture's store is made current for that call;
    // the reader itself would not need it.
    PreferencesStore::SetCurrent(&store);
    PPFS::SetAlphabeticNotation("Coins", BigAmount(2.5, 4));
    // 2.5 at magnitude 4 is 2.5 times 1000 to the fourth, or 2.5 trillion.
    EXPECT_EQ(saved.Amount("Coins", 0).ToString("F2"), "2.50T");
    store.SetInt("Lone_mag", 2);  // no coefficient saved: zero, as it always read
    EXPECT_TRUE(saved.Amount("Lone", 5).IsZero());
    // A magnitude saved as text is not converted, even when it spells a number, and the amount
    // reads as zero in spite of its valid coefficient.
    store.SetString("Text_mag", "2");
    store.SetFloat("Text_coeff", 1);
    EXPECT_TRUE(saved.Amount("Text", 5).IsZero());
    PreferencesStore::SetCurrent(nullptr);
    // One line in all, so the absent amount and the lone magnitude were both read without
    // complaint.
    EXPECT_EQ(OnlyLine(), "save: Text held a magnitude that is not a whole number; read as 0");
}

TEST_F(SavedStateReaderTest, AFlagReadsTrueOnlyForTrueText) {
    store.SetString("A", "TRUE");
    store.SetString("B", " false ");
    store.SetString("C", "yes");
    store.SetInt("D", 1);
    EXPECT_TRUE(saved.TextFlag("A"));
    EXPECT_FALSE(saved.TextFlag("B"));
    EXPECT_FALSE(saved.TextFlag("absent"));
    // Recognised text, in whatever case or padding, and an absent key are ordinary, so the log is
    // still empty here.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(saved.TextFlag("C"));
    // The integer 1 is no text flag. It reads as false and, as the last check shows, is replaced
    // by the text False.
    EXPECT_FALSE(saved.TextFlag("D"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"save: C held \"yes\"; read as false",
                                                     "save: D held a value that is not text; read as false"}));
    EXPECT_EQ(store.GetString("D"), "False");
}

}  // namespace
}  // namespace mf
