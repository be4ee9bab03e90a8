#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mf::app {
namespace {

ParseResult Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLine, ReadsEveryOption) {
    const ParseResult r =
        Parse({"--save", "/tmp/x.db", "--new-game", "--seed", "42", "--headless", "--seconds", "900", "--autoplay"});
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
}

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
        {{"--headless", "--seconds", "0"}, "positive number"},
        {{"--headless", "--seconds", "nan"}, "positive number"},
        {{"--seconds", "5"}, "goes with --headless"},
        {{"--screenshot", "a.png"}, "needs --frames"},
        {{"--frames", "10"}, "goes with --screenshot"},
        {{"--screenshot", "a.png", "--frames", "0"}, "positive whole number"},
        {{"--headless", "--seconds", "5", "--screenshot", "a.png", "--frames", "3"}, "cannot go with --headless"},
        {{"--save", "--new-game"}, "--save needs a value"},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.errorContains), std::string::npos) << r.error;
    }
}

TEST(CommandLine, HelpNamesEveryFlag) {
    EXPECT_TRUE(Parse({"--help", "--bogus-after-help-is-still-an-error"}).error.size() > 0);
    EXPECT_TRUE(Parse({"--help"}).options.showHelp);
    const std::string help = HelpText();
    for (const char* flag : {"--save", "--new-game", "--seed", "--headless", "--seconds", "--autoplay", "--screenshot",
                             "--frames", "--fullscreen", "--help", "--version"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace mf::app
