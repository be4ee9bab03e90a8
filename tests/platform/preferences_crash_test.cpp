// A process killed at a random moment, mid-commit or not, leaves a save that opens with its last
// commit whole: the child writes a round of keys, commits, and only then tells the parent.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <sstream>

#include "platform/sqlite_preferences_store.h"
#include "preferences_test_folder.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// Forty integers plus a count, a float and a string make up a round, so a commit spans 43 keys and
// a half-applied one would leave some of them at the old number.
constexpr int kKeysPerRound = 40;

std::string RoundKey(int i) { return "SPAWNED_ANIMAL_INDEXES" + std::to_string(i); }

// Every key of a round carries the round number, so a save holding two rounds at once shows.
void WriteRound(PreferencesStore& store, std::int32_t round) {
    // The reader takes this count as the round number and derives the expected value of the other
    // keys from it. Round 3 gives 3, 1.5, "round 3" and 3000 to 3039.
    store.SetInt("SPAWNED_ANIMAL_COUNT", round);
    store.SetFloat("Coins_coeff", static_cast<float>(round) * 0.5f);
    store.SetString("HAS_INITIALIZED_GAME", "round " + std::to_string(round));
    for (int i = 0; i < kKeysPerRound; ++i) store.SetInt(RoundKey(i), round * 1000 + i);
}

[[noreturn]] void WriteRoundsForever(const fs::path& save, std::int32_t firstRound, int reportTo) {
    std::ostringstream quiet;
    SqlitePreferencesStore store(save, quiet);
    for (std::int32_t round = firstRound;; ++round) {
        WriteRound(store, round);
        store.Commit();
        // The report goes out only after the commit succeeded, so a reported number is a lower
        // bound for what the save holds. _exit ends the forked copy without running the test
        // program's exit handlers, and the parent sees a normal exit instead of a signal.
        if (!store.LastCommitSucceeded() || write(reportTo, &round, sizeof round) != sizeof round) _exit(1);
    }
}

// Cleans up when a failed ASSERT leaves the test early. A pid of -1 or 0 must never reach kill,
// where it would address a whole group of processes.
struct Child {
    pid_t pid = -1;
    int reports = -1;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (reports >= 0) close(reports);
    }
};

// Reads the child's reports until the deadline; returns the last round it said was committed.
std::int32_t LastReportedBefore(int reports, std::chrono::steady_clock::time_point deadline, std::int32_t last) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return last;
        pollfd waiting{reports, POLLIN, 0};
        // A timeout or an interrupted wait goes round again, and the deadline check at the top
        // decides whether to stop.
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
        std::int32_t rounds[256];
        const ssize_t got = read(reports, rounds, sizeof rounds);
        if (got <= 0) return last;
        // One read may return several queued reports, and the newest is last: 12 bytes are three
        // rounds, so index 2.
        last = rounds[got / static_cast<ssize_t>(sizeof(std::int32_t)) - 1];
    }
}

// Picks up reports still in the pipe after the writer died. It ends at end of file, which comes
// only once every write end is closed.
std::int32_t DrainReports(int reports, std::int32_t last) {
    std::int32_t rounds[256];
    ssize_t got;
    while ((got = read(reports, rounds, sizeof rounds)) > 0)
        last = rounds[got / static_cast<ssize_t>(sizeof(std::int32_t)) - 1];
    return last;
}

TEST(PreferencesCrash, AKilledWriterLeavesItsLastCommitWhole) {
    TestFolder folder;
    const fs::path save = folder / "save.db";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> lifetimeMs(20, 400);

    std::int32_t nextRound = 1;
    // The counter hides the function of the same name, hence the leading :: on the call below.
    for (int kill = 0; kill < 8; ++kill) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        Child child;
        child.pid = fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            close(channel[0]);
            WriteRoundsForever(save, nextRound, channel[1]);
        }
        // Were the parent to keep its own write end open, draining the pipe would block forever
        // instead of reaching end of file.
        close(channel[1]);
        child.reports = channel[0];

        const int lifetime = lifetimeMs(random);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetime);
        std::int32_t reported = LastReportedBefore(child.reports, deadline, 0);
        ::kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        // The child is already reaped and its number may be reused, so the destructor must not
        // signal it.
        child.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: a commit failed";
        reported = DrainReports(child.reports, reported);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(lifetime) +
                     " ms, last reported round " + std::to_string(reported));

        std::ostringstream said;
        SqlitePreferencesStore reopened(save, said);
        EXPECT_EQ(said.str(), "") << "a killed writer's save is not a damaged one";
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
        const std::int32_t round = reopened.GetInt("SPAWNED_ANIMAL_COUNT");
        // Zero means the writer died before any report arrived, which leaves nothing to compare
        // with.
        if (reported > 0) {
            // The kill may land after a commit and before its report, never before the commit.
            EXPECT_TRUE(round == reported || round == reported + 1) << "found round " << round;
        }
        if (round > 0) {
            EXPECT_EQ(reopened.GetFloat("Coins_coeff"), static_cast<float>(round) * 0.5f);
            EXPECT_EQ(reopened.GetString("HAS_INITIALIZED_GAME"), "round " + std::to_string(round));
            for (int i = 0; i < kKeysPerRound; ++i) ASSERT_EQ(reopened.GetInt(RoundKey(i)), round * 1000 + i) << i;
        }
        // Continues above both numbers, so a new round never repeats an old one: reported 41 and
        // found 42 go on with 43.
        nextRound = std::max(round, reported) + 1;
    }
}

}  // namespace
}  // namespace mf
