// Peak resident size of the game on a grown farm: four hours of the autoplayer (seed 7), then every
// land piece marked bought through the game's own save keys, since four hours of autoplay do not
// buy them all. The program runs as a child process, so "peak_MB" is its own high-water mark and
// nothing of this benchmark's. The window row needs a display: run it under xvfb-run, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_memory
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "economy/ppfs.h"
#include "economy/save_keys.h"
#include "farm/farm_layout.h"
#include "land/unlockable_tile.h"
#include "platform/preferences_store.h"
#include "platform/sqlite_preferences_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    bool succeeded = false;
    double peakMegabytes = 0;
    // The largest of each part seen while it ran: anonymous memory (heap, stacks, buffers) is the
    // process's own; file-backed pages are mostly the code of the libraries it loaded, which a
    // software renderer makes large.
    double anonymousMegabytes = 0;
    double fileMegabytes = 0;
};

// Adds what /proc says the running child holds now to the largest parts seen so far.
void SampleResidentParts(pid_t pid, ChildRun& run) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        long kilobytes = 0;
        if (std::sscanf(line.c_str(), "RssAnon: %ld kB", &kilobytes) == 1)
            run.anonymousMegabytes = std::max(run.anonymousMegabytes, kilobytes / 1024.0);
        else if (std::sscanf(line.c_str(), "RssFile: %ld kB", &kilobytes) == 1)
            run.fileMegabytes = std::max(run.fileMegabytes, kilobytes / 1024.0);
    }
}

// Starts the game with `arguments`, its output into `log`, and waits for it, looking at its
// resident parts a few times a second.
ChildRun RunGame(const std::vector<std::string>& arguments, const fs::path& log) {
    std::vector<char*> argv;
    std::string program = MF_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> owned = arguments;
    for (std::string& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ChildRun run;
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) break;
        if (ended != 0) return run;
        SampleResidentParts(pid, run);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // reported in KiB
    return run;
}

fs::path Folder() { return fs::temp_directory_path() / ("mergefarm-bench-memory-" + std::to_string(::getpid())); }

// Every piece the farm offers, bought, in the save at `path`.
void BuyEveryLandPiece(const fs::path& path) {
    mf::SqlitePreferencesStore store(path);
    mf::PreferencesStore::SetCurrent(&store);
    for (const mf::farm_layout::LandPlot& plot : mf::farm_layout::kLandPlan)
        if (!plot.starting)
            mf::SetTextFlag(mf::save_keys::LandPieceKey(plot.guid, mf::UnlockableTile::IS_UNLOCKED_SUFFIX), true);
    store.Commit();
    mf::PreferencesStore::SetCurrent(nullptr);
}

struct GrownFarm {
    fs::path save;
    ChildRun growing;
};

// Grown once for every row: four simulated hours take the better part of a minute.
const GrownFarm& FourHourFarmWithAllLand() {
    static const GrownFarm farm = [] {
        GrownFarm grown;
        fs::create_directories(Folder());
        grown.save = Folder() / "four-hours.db";
        grown.growing = RunGame({"--headless", "--seconds", "14400", "--autoplay", "--new-game", "--seed", "7",
                                 "--save", grown.save.string()},
                                Folder() / "four-hours.log");
        if (grown.growing.succeeded) BuyEveryLandPiece(grown.save);
        return grown;
    }();
    return farm;
}

// A fresh copy of the grown save for one run, so no row plays on another's leftovers.
fs::path CopyOfGrownFarm(const std::string& name) {
    const fs::path copy = Folder() / (name + ".db");
    fs::copy_file(FourHourFarmWithAllLand().save, copy, fs::copy_options::overwrite_existing);
    return copy;
}

bool g_keepLogs = false;

void ReportPeak(benchmark::State& state, const ChildRun& run) {
    if (!run.succeeded) {
        g_keepLogs = true;
        state.SkipWithError(("the game failed; its logs are kept in " + Folder().string()).c_str());
        return;
    }
    state.counters["peak_MB"] = run.peakMegabytes;
    state.counters["anon_MB"] = run.anonymousMegabytes;
    state.counters["file_MB"] = run.fileMegabytes;
}

// The headless summary says "tiles unlocked: U of T"; the farm is whole when U is T.
bool EveryTileUnlocked(const fs::path& log) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        int unlocked = 0, total = 0;
        if (std::sscanf(line.c_str(), "tiles unlocked: %d of %d", &unlocked, &total) == 2)
            return total > 0 && unlocked == total;
    }
    return false;
}

// Ten simulated minutes of autoplay on the grown farm, then the four-hour run that grew it.
void BM_PeakResidentHeadless(benchmark::State& state) {
    const GrownFarm& farm = FourHourFarmWithAllLand();
    ChildRun run;
    for (auto _ : state) {
        run = RunGame({"--headless", "--seconds", "600", "--autoplay", "--save", CopyOfGrownFarm("headless").string()},
                      Folder() / "headless.log");
    }
    if (run.succeeded && !EveryTileUnlocked(Folder() / "headless.log")) {
        g_keepLogs = true;
        state.SkipWithError(("the grown farm is missing land; see " + (Folder() / "headless.log").string()).c_str());
        return;
    }
    ReportPeak(state, run);
    state.counters["growing_peak_MB"] = farm.growing.peakMegabytes;
}
BENCHMARK(BM_PeakResidentHeadless)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The window at its portrait 540 × 960, autoplayed for ten seconds of frames, then a screenshot.
void BM_PeakResidentWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    ChildRun run;
    for (auto _ : state) {
        run = RunGame({"--autoplay", "--frames", "600", "--screenshot", (Folder() / "window.png").string(), "--save",
                       CopyOfGrownFarm("window").string()},
                      Folder() / "window.log");
    }
    ReportPeak(state, run);
}
BENCHMARK(BM_PeakResidentWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (!g_keepLogs) fs::remove_all(Folder(), ignored);
    return 0;
}
