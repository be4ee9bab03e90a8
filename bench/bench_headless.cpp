// How fast the default farm simulates headless with the autoplayer: simulated seconds per real
// second, aimed at ten thousand times real time so a designer plays hours of the game in seconds;
// and how long a headless run takes to start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "platform/game_world.h"
#include "support/bench_folder.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

const mf::bench::ProcessFolder& BenchFolder() {
    static const mf::bench::ProcessFolder folder("mergefarm-bench-headless");
    return folder;
}

std::string FreshSavePath(const char* name) { return BenchFolder().FreshSavePath(name); }

// A game on a fresh save with seed 7, as the program opens it; null (and the benchmark skipped)
// when it cannot be opened.
std::unique_ptr<mf::app::GameSession> OpenGame(benchmark::State& state, const char* name, bool newGame) {
    mf::app::Options options;
    options.savePath = FreshSavePath(name);
    options.newGame = newGame;
    options.seed = 7;
    options.headless = true;
    std::string error;
    std::unique_ptr<mf::app::GameSession> session = mf::app::GameSession::Open(options, error);
    if (!session) state.SkipWithError(error.c_str());
    return session;
}

// One frame as the headless run plays it: the player's move, then the world's step.
void PlayFrame(mf::app::GameSession& session, mf::app::Autoplayer& player) {
    player.Step();
    session.World().Frame(kStep);
}

void HeadlessAutoplay(benchmark::State& state) {
    const std::unique_ptr<mf::app::GameSession> session = OpenGame(state, "headless", false);
    if (!session) return;
    mf::app::Autoplayer player(session->World());
    // Ten simulated minutes first, so the farm is full of animals and coins like a real game.
    for (int i = 0; i < 600 * 60; ++i) PlayFrame(*session, player);
    long frames = 0;
    for (auto _ : state) {
        PlayFrame(*session, player);
        ++frames;
    }
    state.counters["sim_seconds_per_real_second"] =
        benchmark::Counter(static_cast<double>(frames) * kStep, benchmark::Counter::kIsRate);
}
BENCHMARK(HeadlessAutoplay)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// Plays a new game of `frames` frames per iteration, as the program plays it, and reports the
// simulated seconds per real second.
void PlayNewGames(benchmark::State& state, const char* name, int frames) {
    for (auto _ : state) {
        const std::unique_ptr<mf::app::GameSession> session = OpenGame(state, name, true);
        if (!session) return;
        mf::app::Autoplayer player(session->World());
        for (int i = 0; i < frames; ++i) PlayFrame(*session, player);
    }
    state.counters["sim_seconds_per_real_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames * kStep, benchmark::Counter::kIsRate);
}

// The first fifteen minutes of a new game as the program plays them: opening the save, the
// tutorial, the first boxes and purchases. Slower per second than the full farm above, so it is
// measured on its own.
void HeadlessFirstFifteenMinutes(benchmark::State& state) { PlayNewGames(state, "first_fifteen", 15 * 60 * 60); }
BENCHMARK(HeadlessFirstFifteenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Four hours of a new game: the farm grows, land is bought and the crowd of animals gets large,
// so this is where the cost per frame is highest. One run is long enough to measure.
void HeadlessFourHours(benchmark::State& state) { PlayNewGames(state, "four_hours", 4 * 60 * 60 * 60); }
BENCHMARK(HeadlessFourHours)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// From nothing to the first frame played: the save opened, the farm built, one frame with the
// player's move, as `--headless` starts.
void HeadlessStartUp(benchmark::State& state) {
    std::unique_ptr<mf::app::GameSession> session;
    std::unique_ptr<mf::app::Autoplayer> player;
    for (auto _ : state) {
        state.PauseTiming();  // closing the last game is not part of starting this one
        player.reset();
        session.reset();
        state.ResumeTiming();
        session = OpenGame(state, "start_up", true);
        if (!session) return;
        player = std::make_unique<mf::app::Autoplayer>(session->World());
        PlayFrame(*session, *player);
    }
}
BENCHMARK(HeadlessStartUp)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
