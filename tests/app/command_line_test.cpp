/*
 * Exercises the command line parser directly, without starting a game. Each test hands a list of
 * arguments to the parser and looks at the result, which carries either filled options or an error
 * text. Accepted lines are checked option by option, refused ones by a telling fragment of their
 * message. The tests share no state, so their order does not matter.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mf::app {
namespace {

ParseResult Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLine, ReadsEveryOption) {
    // One run cannot hold every option, since --screenshot is refused beside --headless, so the
    // options are spread over three command lines that are each valid on their own.
    const ParseResult r =
        Parse({"--save", "/tmp/x.db", "--new-game", "--seed", "42", "--headless", "--seconds", "900", "--autoplay"});
    // ASSERT stops the test here when parsing fails, so the checks below do not add failures about
    // options that were never filled.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.savePath, "/tmp/x.db");
    EXPECT_TRUE(r.options.newGame);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.seconds, 900);
    EXPECT_TRUE(r.options.autoplay);

    const ParseResult shot = Parse({"--screenshot", "a.png", "--frames", "300", "--fullscreen"});
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(shot.options.screenshotPath, "a.png");
    EXPECT_EQ(shot.options.frames, 300);

    // The casual player and 16 players are given without --autoplay, yet autoplay must come out
    // true. --tuning appears twice and both paths must be kept in the order given.
    const ParseResult balance =
        Parse({"--headless", "--seconds", "3600", "--players", "16", "--player", "casual", "--report", "r.csv",
               "--report-step", "30", "--plot", "p.png", "--tuning", "a.txt", "--tuning", "b.txt"});
    ASSERT_TRUE(balance.ok()) << balance.error;
    EXPECT_EQ(balance.options.players, 16);
    EXPECT_EQ(balance.options.player, "casual");
    EXPECT_TRUE(balance.options.autoplay) << "a balance run's players are autoplayers";
    EXPECT_DOUBLE_EQ(balance.options.reportStep, 30);
    EXPECT_EQ(balance.options.tuningPaths, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(balance.options.PlaysManyGames());
}

// Each row pairs arguments with a fragment that must occur in the error. Several rows sit just
// past a limit: 18446744073709551616 is one more than a 64-bit unsigned seed can hold, and 1000001
// frames is one over the maximum. Others are well formed but lack or contradict a companion
// option.
TEST(CommandLine, RefusesWhatCannotBeRun) {
    const struct {
        std::vector<std::string> args;
        const char* errorContains;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x1"}, "whole number"},
        {{"--seed", "-3"}, "whole number"},
        {{"--headless"}, "needs --seconds"},
        {{"--seed", "18446744073709551616"}, "a whole number from 0 to 18446744073709551615, not"},
        {{"--headless", "--seconds", "0"}, "takes a number of seconds above 0 and at most 1000000000, not '0'"},
        {{"--headless", "--seconds", "nan"}, "above 0 and at most 1000000000"},
        {{"--headless", "--seconds", "1e20"}, "above 0 and at most 1000000000, not '1e20'"},
        {{"--headless", "--seconds", "-inf"}, "above 0 and at most 1000000000"},
        {{"--seconds", "5"}, "goes with --headless"},
        {{"--screenshot", "a.png"}, "needs --frames"},
        {{"--frames", "10"}, "goes with --screenshot"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--frames takes a whole number from 1 to 1000000, not '0'"},
        {{"--screenshot", "a.png", "--frames", "1000001"}, "from 1 to 1000000"},
        {{"--headless", "--seconds", "5", "--screenshot", "a.png", "--frames", "3"}, "cannot go with --headless"},
        {{"--save", "--new-game"}, "--save needs a value"},
        {{"--save", ""}, "--save takes the path of a save file, not an empty one"},
        {{"--save", "/tmp"}, "--save /tmp is a directory, not a save file"},
        {{"--save", "/dev/null"}, "--save /dev/null is a device, not a save file"},
        {{"--report", "r.csv"}, "go with --headless"},
        {{"--headless", "--seconds", "60", "--report", "r.csv", "--report-step", "0"}, "from 1/60 to"},
        {{"--headless", "--seconds", "60", "--players", "0", "--report", "r.csv"}, "from 1 to 1000"},
        {{"--headless", "--seconds", "60", "--players", "4"}, "need --report FILE or --plot FILE"},
        {{"--headless", "--seconds", "60", "--players", "4", "--plot", "p.png", "--seed", "3"}, "seeds 1 to N"},
        {{"--headless", "--seconds", "60", "--player", "lazy"}, "keen or casual"},
        {{"--headless", "--seconds", "60", "--plot", "p.png", "--tuning", "a", "--tuning", "b", "--tuning", "c"},
         "at most twice"},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.args);
        // The first argument labels a failure, so every row needs at least one argument.
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.errorContains), std::string::npos) << r.error;
    }
}

TEST(CommandLine, TheEndsOfEveryRangeAreAccepted) {
    // Zero seconds is refused but 1e-9 is accepted, so the lower bound is exclusive. The seed is
    // the largest 64-bit unsigned value, 2^64 - 1, and must arrive without losing a digit.
    const ParseResult shortest = Parse({"--headless", "--seconds", "1e-9", "--seed", "18446744073709551615"});
    ASSERT_TRUE(shortest.ok()) << shortest.error;
    EXPECT_EQ(shortest.options.seed, 18446744073709551615u);
    EXPECT_TRUE(Parse({"--headless", "--seconds", "1000000000", "--seed", "0"}).ok());
    EXPECT_TRUE(Parse({"--screenshot", "a.png", "--frames", "1000000"}).ok());
    // The parser accepts a save path whose folder does not exist; only paths such as a directory,
    // a device or an empty string are turned down.
    EXPECT_TRUE(Parse({"--save", "/tmp/no-such-folder-yet/save.db"}).ok());
}

TEST(CommandLine, HelpNamesEveryFlag) {
    // --help does not end parsing: an unknown option after it must still yield an error.
    EXPECT_TRUE(Parse({"--help", "--bogus-after-help-is-still-an-error"}).error.size() > 0);
    EXPECT_TRUE(Parse({"--help"}).options.showHelp);
    const std::string help = HelpText();
    // A flag added to the parser has to be added to this list by hand, or its absence from the
    // help goes unnoticed. The search is for plain text, so --report is also found inside
    // --report-step.
    for (const char* flag : {"--save", "--new-game", "--seed", "--headless", "--seconds", "--autoplay", "--screenshot",
                             "--frames", "--fullscreen", "--help", "--version", "--report", "--report-step", "--plot",
                             "--players", "--player", "--tuning", "--tuning-keys"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace mf::app
