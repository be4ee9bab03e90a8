// Command lines given to the built program, as a player or a script types them: the exit code and
// what the program says, and what it leaves on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "platform/game_world.h"

namespace mf::app {
namespace {

namespace fs = std::filesystem;

// An exit code of -1 means there was none to report: the pipe could not be opened, or the program
// did not exit normally, for instance because a signal ended it.
struct Outcome {
    int exitCode = -1;
    std::string said;  // standard output and error together
};

// Wraps an argument in single quotes so the shell passes it on unchanged. A quote inside closes
// the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. An empty argument
// becomes '', which keeps it on the command line as an argument of its own.
std::string ShellQuoted(const std::string& argument) {
    std::string quoted(1, '\'');
    for (const char c : argument) {
        if (c == '\'') {
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

// Runs the built program through the shell and blocks until it ends. Its output is read to the end
// before pclose, because closing the pipe early could cut the program off while it still writes.
Outcome RunProgram(const std::vector<std::string>& arguments) {
    std::string command = ShellQuoted(MF_PROGRAM);
    for (const std::string& argument : arguments) command.append(" ").append(ShellQuoted(argument));
    // popen hands back only standard output, so standard error is joined to it here; otherwise the
    // refusal messages could not be checked.
    command.append(" 2>&1");
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 512> chunk{};
    while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) outcome.said.append(chunk.data(), n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("mergefarm_program_" + std::to_string(getpid()) + "_" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run with the same process id and test name may have left.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Sorted because directory iteration has no fixed order, and two listings are compared as
    // whole vectors. It holds paths only, so a change to a file's contents does not show.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Save() const { return (folder_ / "save.db").string(); }

    fs::path folder_;
};

TEST_F(ProgramTest, NumbersOutsideTheirRangeAreRefusedNamingTheRange) {
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    };
    const Case cases[] = {
        {{"--headless", "--seconds", "1e20"},
         "--seconds takes a number of seconds above 0 and at most 1000000000, not '1e20'"},
        {{"--headless", "--seconds", "-5"}, "above 0 and at most 1000000000, not '-5'"},
        {{"--seed", "-1", "--headless", "--seconds", "1"},
         "--seed takes a whole number from 0 to 18446744073709551615"},
        {{"--screenshot", "x.png", "--frames", "99999999"}, "--frames takes a whole number from 1 to 1000000"},
    };
    // Exit code 2 marks a command line that was refused. A save already in use ends with 1
    // instead, as the last test shows.
    for (const Case& c : cases) {
        const Outcome outcome = RunProgram(c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << outcome.said;
        EXPECT_NE(outcome.said.find(c.said), std::string::npos) << outcome.said;
    }
}

// A billionth of a second is far less than a frame and prints as 0 s, but one frame must still be
// played.
TEST_F(ProgramTest, APositiveDurationPlaysAtLeastOneFrame) {
    const Outcome outcome = RunProgram({"--headless", "--seconds", "1e-9", "--seed", "1", "--save", Save()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.said;
    EXPECT_NE(outcome.said.find("simulated 0 s (1 frame)"), std::string::npos) << outcome.said;
}

TEST_F(ProgramTest, ASavePathThatCannotBeASaveIsRefusedAndLeftAlone) {
    fs::create_directories(folder_ / "a folder");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // listing is taken.
    std::ofstream(folder_ / "a folder" / "keep.txt") << "the player's";
    const std::vector<std::string> before = Listing();
    struct Case {
        std::string path;
        const char* said;
    };
    const Case cases[] = {
        {"", "--save takes the path of a save file, not an empty one"},
        {(folder_ / "a folder").string(), "a folder is a directory, not a save file"},
        {"/dev/null", "--save /dev/null is a device, not a save file"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunProgram({"--headless", "--seconds", "1", "--save", c.path});
        EXPECT_EQ(outcome.exitCode, 2) << outcome.said;
        EXPECT_NE(outcome.said.find(c.said), std::string::npos) << outcome.said;
    }
    EXPECT_EQ(Listing(), before);
}

// The first game runs inside the test process and keeps the save in use while the program starts
// as a second process. first must therefore stay alive until the program has returned.
TEST_F(ProgramTest, ASecondGameOnASaveInUseExitsTouchingNothing) {
    Options options;
    options.savePath = Save();
    options.seed = 1;
    std::string error;
    auto first = GameSession::Open(options, error);
    ASSERT_TRUE(first) << error;
    first->World().Frame(1.0f / 60);
    // Taken after the first game's opening and first frame, so files made by then are already in
    // the list and are not blamed on the second game.
    const std::vector<std::string> before = Listing();

    // --new-game would set the existing save aside, so an unchanged listing shows that the refusal
    // comes before that step.
    const Outcome outcome = RunProgram({"--headless", "--seconds", "1", "--new-game", "--save", Save()});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.said;
    EXPECT_NE(outcome.said.find("is in use by another game of mergefarm; close that one first"), std::string::npos)
        << outcome.said;
    EXPECT_EQ(Listing(), before);
}

}  // namespace
}  // namespace mf::app
