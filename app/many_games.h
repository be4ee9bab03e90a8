#pragma once
// Balance runs of many games: every game of every tuning is a child process of the program (a
// game's managers are the scene's single instances, so two games cannot share a process), run as
// many at a time as the machine has cores, each with its own save and report in a temporary
// folder. Their reports are then summed up into one report and one plot.
#include <string>
#include <vector>

#include "app/command_line.h"

namespace mf::app {

// The program's own command lines for each game the options ask for.
struct GameToPlay {
    std::string tuningName;
    std::vector<std::string> arguments;
    std::string reportPath;
    std::string logPath;
};
std::vector<GameToPlay> PlanGames(const Options& options, const std::string& folder);

// Runs the games of `options` with `program` (the mergefarm executable). Returns the exit code.
int RunManyGames(const Options& options, const std::string& program);

}  // namespace mf::app
