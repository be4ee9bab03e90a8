/*
 * Plays a batch of games as child processes and turns their report files into one result for each
 * tuning. PlanGames fixes the command line and file paths of each game, PlayAll starts the
 * children and waits for them, and Summarise reads the reports back. The children hand nothing
 * back in memory: the parent sees their exit status and the files they wrote. RunManyGames ties
 * these steps together and removes the folder only after the last of them has succeeded.
 */
#include "app/many_games.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "app/balance_plot.h"
#include "app/balance_report.h"
#include "app/game_recorder.h"

extern char** environ;

namespace mf::app {
namespace {

// Ten significant digits, so a step of 0.25 reaches the child as "0.25" and 3600 seconds as
// "3600".
std::string Shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// A folder only this run writes to, so removing it afterwards touches nothing else.
std::filesystem::path MakeRunFolder(std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mergefarm-balance-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the string holds the name of the folder it
    // made.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder for the games";
        return {};
    }
    return pattern;
}

// Returns the child's pid, or -1 when it could not be started.
pid_t Start(const std::string& program, const GameToPlay& game) {
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    // posix_spawn wants writable char pointers, so the arguments are copied; the copies must stay
    // alive and unchanged until the call returns.
    std::vector<std::string> arguments = game.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, game.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: stdout is already the log here, so stderr
    // joins it. The other way round, stderr would end up on the parent's stdout.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns its error number, and the pid may be unspecified after a failure, hence
    // the reset to -1.
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

std::string LastLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string tail;
    // The size is compared before subtracting because size_t would wrap below zero. Twelve lines
    // start at index 7, three lines at 0.
    for (size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i) tail += "  " + lines[i] + "\n";
    return tail;
}

// Plays every game, as many at once as there are cores; false when one could not be played.
bool PlayAll(const std::string& program, const std::vector<GameToPlay>& games) {
    // hardware_concurrency may return 0 when the count is unknown, and at least one game must run.
    const size_t parallel = std::max(1u, std::thread::hardware_concurrency());
    // Maps each running child to its index in `games`, since children finish in any order.
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    bool ok = true;
    // After a failure no further game starts, but those already running are still waited for; the
    // loop then leaves through the empty map.
    while (done < games.size()) {
        while (ok && running.size() < parallel && next < games.size()) {
            const pid_t pid = Start(program, games[next]);
            if (pid < 0) {
                std::fprintf(stderr, "mergefarm: cannot start %s\n", program.c_str());
                ok = false;
                break;
            }
            running[pid] = next++;
        }
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        const auto found = running.find(pid);
        // A pid that is not in the map is not one of these games, so it does not count as done.
        if (found == running.end()) continue;
        const GameToPlay& game = games[found->second];
        running.erase(found);
        ++done;
        // A child ended by a signal has no exit code, so WIFEXITED is asked before WEXITSTATUS.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "mergefarm: a game failed (%s); its last lines:\n%s", game.logPath.c_str(),
                         LastLines(game.logPath).c_str());
            ok = false;
        }
        std::fprintf(stderr, "balance: %zu of %zu games played\n", done, games.size());
    }
    return ok;
}

// Groups the records by tuning name. The map sorts its keys, so `order` keeps the names as first
// met and the outcomes follow the order of the command line.
bool Summarise(const std::vector<GameToPlay>& games, std::vector<TuningOutcome>& outcomes, std::string& error) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<GameRecord>> byTuning;
    for (const GameToPlay& game : games) {
        GameRecord record;
        if (!ReadGameReport(game.reportPath, record, error)) return false;
        if (!byTuning.count(game.tuningName)) order.push_back(game.tuningName);
        byTuning[game.tuningName].push_back(std::move(record));
    }
    for (const std::string& name : order) outcomes.push_back(Summarise(name, byTuning[name]));
    return true;
}

}  // namespace

// Two tunings and three players give six games, from tuning1-seed1 to tuning2-seed3. Every tuning
// gets the same seeds, so differences between tunings do not come from different seeds.
std::vector<GameToPlay> PlanGames(const Options& options, const std::string& folder) {
    std::vector<std::string> tunings = options.tuningPaths;
    // One empty path stands for a run without a tuning file: the loop still runs once, and no
    // --tuning is passed.
    if (tunings.empty()) tunings.emplace_back();
    const int players = std::max(1, options.players);
    std::vector<GameToPlay> games;
    for (size_t t = 0; t < tunings.size(); ++t)
        for (int seed = 1; seed <= players; ++seed) {
            const std::string stem = folder + "/tuning" + std::to_string(t + 1) + "-seed" + std::to_string(seed);
            GameToPlay game;
            game.tuningName = TuningName(tunings[t]);
            game.reportPath = stem + ".csv";
            game.logPath = stem + ".log";
            game.arguments = {"--headless",
                              "--seconds",
                              Shown(options.seconds),
                              "--player",
                              options.player,
                              "--new-game",
                              "--seed",
                              std::to_string(seed),
                              "--save",
                              stem + ".db",
                              "--report",
                              game.reportPath,
                              "--report-step",
                              Shown(options.reportStep)};
            if (!tunings[t].empty()) game.arguments.insert(game.arguments.end(), {"--tuning", tunings[t]});
            games.push_back(std::move(game));
        }
    return games;
}

int RunManyGames(const Options& options, const std::string& program) {
    std::string error;
    const std::filesystem::path folder = MakeRunFolder(error);
    if (folder.empty()) {
        std::fprintf(stderr, "mergefarm: %s\n", error.c_str());
        return 1;
    }
    const std::vector<GameToPlay> games = PlanGames(options, folder.string());
    std::vector<TuningOutcome> outcomes;
    // Each step runs only if the one before it succeeded. PlayAll prints its own messages and
    // leaves `error` empty, which is why `error` is tested before printing below.
    const bool played = PlayAll(program, games) && Summarise(games, outcomes, error);
    const int players = std::max(1, options.players);
    // An output that was not asked for counts as written.
    const bool written =
        played && (options.reportPath.empty() || WriteSpreadReport(options.reportPath, outcomes, error)) &&
        (options.plotPath.empty() || DrawBalancePlot(outcomes, PlayersText(options, players), options.plotPath, error));
    if (!written) {
        if (!error.empty()) std::fprintf(stderr, "mergefarm: %s\n", error.c_str());
        std::fprintf(stderr, "mergefarm: the games' saves, reports and logs are kept in %s\n", folder.c_str());
        return 1;
    }
    std::filesystem::remove_all(folder);
    if (!options.reportPath.empty())
        std::printf("report of %zu games written to %s and %s\n", games.size(), options.reportPath.c_str(),
                    FirstsPath(options.reportPath).c_str());
    if (!options.plotPath.empty()) std::printf("plot written to %s\n", options.plotPath.c_str());
    return 0;
}

}  // namespace mf::app
