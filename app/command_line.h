#pragma once
// The program's command line: what a player or a script can ask of mergefarm.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "farm/farm_balance.h"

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

    // Balance runs.
    std::string reportPath;  // CSV rows of the farm's counters, and its firsts beside it
    double reportStep = 10;  // simulated seconds between rows
    std::string plotPath;    // the run drawn as a PNG
    int players = 0;         // > 0: that many games with seeds 1 … N, each in a process of its own
    std::string player = "keen";
    std::vector<std::string> tuningPaths;  // one tunes the farm; two are compared side by side
    bool showTuningKeys = false;
    // The farm a single game plays: the first tuning file's, once read, else the farm's own.
    FarmBalance balance;

    // Whether the run is many games played by child processes rather than one game here.
    bool PlaysManyGames() const { return players > 0 || tuningPaths.size() > 1; }
};

struct ParseResult {
    Options options;
    std::string error;  // set when the command line cannot be used; exit code 2
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
std::string HelpText();

}  // namespace mf::app
