// The renderer's frame time at the phone's 540 x 960, in a hidden window (Xvfb + Mesa on a machine
// without a GPU). Without a display it prints why and measures nothing.
//
// "Time" waits for the rasteriser to finish the frame (glFinish); "CPU" is the main thread's own
// work, which is what the game's loop pays while Mesa's worker threads fill pixels.
//
// render_allocs counts the driver's allocations too: Mesa compiles a shader the first time a new
// mix of state is drawn, and that allocates.
//
// MF_BENCH_SHOT_DIR=folder keeps a picture of each benchmarked frame there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "backend/backend.h"
#include "backend/gl.h"
#include "backend/sample_farm.h"
#include "backend/scene_renderer.h"
#include "farm/default_farm.h"
#include "platform/game_world.h"
#include "platform/memory_preferences_store.h"
#include "platform/scene.h"
#include "support/allocation_counter.h"
#include "support/bench_folder.h"

namespace mf {
namespace {

Backend* window = nullptr;

void SaveShotIfAsked(const char* name) {
    if (const char* folder = std::getenv("MF_BENCH_SHOT_DIR")) {
        std::string error;
        if (!window->SaveScreenshot(std::string(folder) + "/" + name + ".png", &error))
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    }
}

void ReportFrameStats(benchmark::State& state) {
    const FrameStats& stats = window->Renderer().LastFrame();
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["uploaded_KiB"] = static_cast<double>(stats.bytesUploaded) / 1024.0;
}

// A busier farm: the sample plus a herd, half of it outlined as merge candidates.
void AddHerd(Scene& scene, int animals) {
    const auto toon = MakeToonMaterial("herd");
    const auto outline = MakeOutlineMaterial("herd candidate", Color::White(), Color::White(), 0.05f);
    const auto cow = test::SampleCowMesh();
    for (int i = 0; i < animals; ++i) {
        const float x = -2.8f + 0.8f * static_cast<float>(i % 8);
        const float z = -3.4f + 0.9f * static_cast<float>(i / 8);
        test::AddModel(scene, "herd cow", cow, i % 2 ? outline : toon, {x, 0, z}, 37.0f * i);
    }
}

// Scene updates run untimed; the timing covers drawing and waiting for the GPU to finish the frame.
void RenderFrames(benchmark::State& state, int herd, const char* name) {
    Scene scene;
    scene.Screen() = {540, 960, 160};
    test::SampleFarm farm;
    test::BuildSampleFarm(scene, farm);
    AddHerd(scene, herd);
    window->Render(scene);
    glFinish();
    long renderAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        farm.spawnBar->SetFillAmount(static_cast<float>(state.iterations() % 100) / 100);
        scene.Frame(1.0f / 60);
        state.ResumeTiming();
        const long before = bench::AllocationCount();
        window->Render(scene);
        renderAllocations += bench::AllocationCount() - before;
        glFinish();
    }
    state.counters["render_allocs/iter"] =
        static_cast<double>(renderAllocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    SaveShotIfAsked(name);
    window->Present();
    ReportFrameStats(state);
}

void BM_RenderSampleFarm(benchmark::State& state) { RenderFrames(state, 0, "render_sample"); }
void BM_RenderFarmWithHerd(benchmark::State& state) {
    RenderFrames(state, static_cast<int>(state.range(0)), "render_herd");
}

// The farm a player gets, a minute into a new game: boxes dropping, chicks farming, texts rising.
void BM_RenderDefaultFarm(benchmark::State& state) {
    MemoryPreferencesStore store;
    GameWorld world(store, 7);
    world.GetScene().Screen() = {540, 960, 160};
    std::unique_ptr<Farm> farm = BuildDefaultFarm(world);
    for (int i = 0; i < 60 * 60; ++i) world.Frame(1.0f / 60);
    window->Render(world.GetScene());
    glFinish();
    for (auto _ : state) {
        state.PauseTiming();
        world.Frame(1.0f / 60);
        state.ResumeTiming();
        window->Render(world.GetScene());
        glFinish();
    }
    SaveShotIfAsked("render_default_farm");
    window->Present();
    ReportFrameStats(state);
}

const mf::bench::ProcessFolder& BenchFolder() {
    static const mf::bench::ProcessFolder folder("mergefarm-bench-render");
    return folder;
}

std::string FreshSavePath(const char* name) { return BenchFolder().FreshSavePath(name); }

// A new game of seed 7 opened as the program opens it; null (and the benchmark skipped) when it cannot be.
std::unique_ptr<app::GameSession> OpenGame(benchmark::State& state, const char* name) {
    app::Options options;
    options.savePath = FreshSavePath(name);
    options.newGame = true;
    options.seed = 7;
    std::string error;
    std::unique_ptr<app::GameSession> session = app::GameSession::Open(options, error);
    if (!session) state.SkipWithError(error.c_str());
    return session;
}

// The farm of a game fifteen minutes in, played by the autoplayer: land bought, a full herd,
// trees, texts rising, the shop's button lit. Each frame the game steps (untimed) and is drawn.
struct BusyFarm {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::Autoplayer> player;

    explicit BusyFarm(benchmark::State& state) : session(OpenGame(state, "busy")) {
        if (!session) return;
        session->World().GetScene().Screen() = {540, 960, 160};
        player = std::make_unique<app::Autoplayer>(session->World());
        for (int i = 0; i < 15 * 60 * 60; ++i) Step();
    }
    Scene& GetScene() { return session->World().GetScene(); }
    void Step() {
        player->Step();
        session->World().Frame(1.0f / 60);
    }
};

void BM_RenderBusyFarm(benchmark::State& state) {
    BusyFarm farm(state);
    if (!farm.session) return;
    // A second of play drawn first: the renderer's buffers reach the sizes this farm needs.
    for (int i = 0; i < 60; ++i) {
        farm.Step();
        window->Render(farm.GetScene());
    }
    glFinish();
    long renderAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        farm.Step();
        state.ResumeTiming();
        const long before = bench::AllocationCount();
        window->Render(farm.GetScene());
        renderAllocations += bench::AllocationCount() - before;
        glFinish();
    }
    state.counters["render_allocs/iter"] =
        static_cast<double>(renderAllocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    SaveShotIfAsked("render_busy_farm");
    window->Present();
    ReportFrameStats(state);
}

// The same farm drawn again with nothing changed: a paused game, or a frame where nothing moved.
void BM_RenderBusyFarmUnchanged(benchmark::State& state) {
    BusyFarm farm(state);
    if (!farm.session) return;
    window->Render(farm.GetScene());
    glFinish();
    for (auto _ : state) {
        window->Render(farm.GetScene());
        glFinish();
    }
    window->Present();
    ReportFrameStats(state);
}

// The busy farm's frame as the window's loop runs it: events, the player's move, the game's step,
// drawing and the swap. CPU is the main thread's share of it.
void BM_WholeBusyFrame(benchmark::State& state) {
    BusyFarm farm(state);
    if (!farm.session) return;
    for (auto _ : state) {
        window->PumpEvents(farm.GetScene());
        farm.Step();
        window->Render(farm.GetScene());
        window->Present();
    }
    ReportFrameStats(state);
}

// From nothing to the first frame on screen, as the program starts: the window and its GL context
// (the shaders compiled, or read back from Mesa's shader cache when it is warm), a new game opened,
// its first step and its first picture drawn and swapped. The first, untimed start warms the
// cache; run with MESA_SHADER_CACHE_DISABLE=true to see a cold start each time.
void BM_StartToFirstFrame(benchmark::State& state) {
    BackendOptions options;
    options.hidden = true;
    options.vsync = false;
    auto startOnce = [&] {
        Backend::Opened opened = Backend::Open(options);
        if (!opened.backend) return false;
        std::unique_ptr<app::GameSession> session = OpenGame(state, "first_frame");
        if (!session) return false;
        Scene& scene = session->World().GetScene();
        opened.backend->PumpEvents(scene);
        session->World().Frame(1.0f / 60);
        opened.backend->Render(scene);
        opened.backend->Present();
        glFinish();
        return true;
    };
    if (!startOnce()) {
        state.SkipWithError("could not open a second window or a game");
        return;
    }
    for (auto _ : state) startOnce();
}

// A whole frame as the program runs it: the scene's step, drawing and the swap to the window.
void BM_WholeFrameWithPresent(benchmark::State& state) {
    Scene scene;
    scene.Screen() = {540, 960, 160};
    test::SampleFarm farm;
    test::BuildSampleFarm(scene, farm);
    for (auto _ : state) {
        window->PumpEvents(scene);
        scene.Frame(1.0f / 60);
        window->Render(scene);
        window->Present();
    }
}

}  // namespace
}  // namespace mf

int main(int argc, char** argv) {
    mf::BackendOptions options;
    options.width = 540;
    options.height = 960;
    options.hidden = true;
    options.vsync = false;
    mf::Backend::Opened opened = mf::Backend::Open(options);
    if (!opened.backend) {
        std::printf("bench_render: skipped, %s\n", opened.error.c_str());
        return 0;
    }
    mf::window = opened.backend.get();
    std::printf("bench_render: %s\n", mf::window->ContextDescription().c_str());
    benchmark::RegisterBenchmark("BM_RenderSampleFarm", mf::BM_RenderSampleFarm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderFarmWithHerd", mf::BM_RenderFarmWithHerd)
        ->Arg(40)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderDefaultFarm", mf::BM_RenderDefaultFarm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WholeFrameWithPresent", mf::BM_WholeFrameWithPresent)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderBusyFarm", mf::BM_RenderBusyFarm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderBusyFarmUnchanged", mf::BM_RenderBusyFarmUnchanged)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WholeBusyFrame", mf::BM_WholeBusyFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartToFirstFrame", mf::BM_StartToFirstFrame)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
