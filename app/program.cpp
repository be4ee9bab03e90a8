/*
 * Parses the arguments, answers the requests that only print text, and otherwise hands the options
 * to one of three runs: many games, headless or windowed. Help, version and the key list come
 * before the tuning files are read, so a bad file cannot block them.
 */
#include "app/program.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/many_games.h"
#include "app/runs.h"
#include "app/tuning_file.h"

namespace mf::app {
namespace {

constexpr int kBadCommandLine = 2;

// Every tuning file is read before anything plays, so a bad one stops the run before it starts.
bool ReadTunings(Options& options, std::string& error) {
    for (size_t i = 0; i < options.tuningPaths.size(); ++i) {
        FarmBalance balance;
        if (!LoadTuningFile(options.tuningPaths[i], balance, error)) return false;
        // Only the first file's values are kept for a game in this process; later files are loaded
        // just to be checked, as PlanGames passes each path on to its children.
        if (i == 0) options.balance = balance;
    }
    return true;
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, const std::string& program) {
    ParseResult parsed = ParseCommandLine(arguments);
    if (!parsed.ok()) {
        std::fprintf(stderr, "mergefarm: %s (see --help)\n", parsed.error.c_str());
        return kBadCommandLine;
    }
    Options& options = parsed.options;
    if (options.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("mergefarm %s\n", MF_VERSION);
        return 0;
    }
    if (options.showTuningKeys) {
        std::fputs(DefaultTuningText().c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!ReadTunings(options, error)) {
        std::fprintf(stderr, "mergefarm: %s; nothing was run\n", error.c_str());
        return kBadCommandLine;
    }
    if (options.PlaysManyGames()) return RunManyGames(options, program);
    return options.headless ? RunHeadless(options) : RunInWindow(options);
}

}  // namespace mf::app
