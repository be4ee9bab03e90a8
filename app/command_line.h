#pragma once
// The program's command line: what a player or a script can ask of mergefarm.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mf::app {

struct Options {
    std::string savePath;  // empty: the default save in the user's data folder
    bool newGame = false;
    std::optional<uint64_t> seed;
    bool headless = false;
    double seconds = 0;  // headless: simulated seconds to run
    bool autoplay = false;
    std::string screenshotPath;
    int frames = 0;  // with --screenshot: frames to render first
    bool fullscreen = false;
    bool showHelp = false;
    bool showVersion = false;
};

struct ParseResult {
    Options options;
    std::string error;  // set when the command line cannot be used; exit code 2
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
std::string HelpText();

}  // namespace mf::app
