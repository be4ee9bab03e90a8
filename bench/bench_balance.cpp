// Balance runs of many games: 1, 4 and 16 keen players of one simulated hour each, every game a
// process of its own on the machine's cores. With C cores, N games should take about
// ceil(N / C) times as long as one; "over_core_bound" is the real time against that bound
// (1.0 = the cores are all the limit; well above 1 means the games get in each other's way).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/many_games.h"
#include "support/bench_folder.h"

namespace {

double g_oneGameSeconds = 0;

void ManyPlayersOfAnHour(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    static const mf::bench::ProcessFolder scratch("mergefarm-bench-balance");
    const auto& folder = scratch.Path();
    std::filesystem::create_directories(folder);
    mf::app::Options options;
    options.headless = true;
    options.seconds = 3600;
    options.autoplay = true;
    options.players = players;
    options.reportStep = 60;
    options.reportPath = (folder / "report.csv").string();
    double seconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        // The games' own progress lines go to their logs; only the runner's summary line prints.
        if (mf::app::RunManyGames(options, MF_PROGRAM) != 0) {
            state.SkipWithError("a game failed");
            break;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    if (players == 1) g_oneGameSeconds = seconds;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    state.counters["cores"] = cores;
    state.counters["real_seconds"] = seconds;
    if (g_oneGameSeconds > 0)
        state.counters["over_core_bound"] = seconds / (g_oneGameSeconds * std::ceil(double(players) / cores));
    std::filesystem::remove_all(folder);
}
BENCHMARK(ManyPlayersOfAnHour)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
