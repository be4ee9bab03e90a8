// Navigation costs: a full rebuild of the farm's surface, one path query, and a frame of walking
// agents, with the heap allocations a walking frame makes (the target is none).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/nav_agent.h"
#include "platform/nav_mesh.h"
#include "platform/scene.h"
#include "support/allocation_counter.h"

namespace mf {
namespace {

// A 4 × 4 farm of tiles of side 3 with one corner tile still locked.
std::vector<NavGroundPiece> Farm() {
    // Centres lie 3 apart and half sizes are 1.5, so neighbouring tiles meet exactly and the
    // ground runs from -1.5 to 10.5 on both axes. The centre's -0.25 plus the half height 0.25
    // puts the top at y = 0.
    std::vector<NavGroundPiece> pieces;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (column != 3 || row != 3) pieces.push_back({{3.0f * column, -0.25f, 3.0f * row}, {1.5f, 0.25f, 1.5f}});
    return pieces;
}

void BM_RebuildFarmSurface(benchmark::State& state) {
    const std::vector<NavGroundPiece> farm = Farm();
    NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build(farm));
}
BENCHMARK(BM_RebuildFarmSurface)->Unit(benchmark::kMillisecond);

// The route runs from the first tile to column 3, row 2, ending at z = 7.5, right on the border
// with the locked corner.
void BM_PathAcrossTheFarm(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(Farm());
    NavPath path;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.CalculatePath({-1, 0, -1}, {10, 0, 7.5f}, path));
}
BENCHMARK(BM_PathAcrossTheFarm)->Unit(benchmark::kMicrosecond);

void BM_RandomPointNearAnAnimal(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(Farm());
    // The generator is seeded once, so successive iterations draw different points while each run
    // repeats the same sequence.
    Random random(7);
    Vector3 point;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.FindRandomPointAround({4, 0, 4}, 1.5f, random, point));
}
BENCHMARK(BM_RandomPointNearAnAnimal)->Unit(benchmark::kMicrosecond);

// Every agent wanders: a new nearby destination whenever it has arrived.
void BM_FrameOfWalkingAgents(benchmark::State& state) {
    Scene scene(3);
    NavMesh mesh;
    mesh.Build(Farm());
    scene.Provide(&mesh);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& animal = scene.CreateObject("animal");
        // Agents stand one unit apart in rows of ten: 60 of them reach x = 9, z = 5, short of the
        // locked corner that starts at 7.5 on both axes. Agent 88 would land in it, at (8, 8).
        animal.SetPosition({1.0f * (i % 10), 0, 1.0f * (i / 10 % 10)});
        agents.push_back(&animal.AddComponent<NavAgent>());
    }
    scene.Frame(0.02f);
    Random random(9);
    auto retarget = [&] {
        for (NavAgent* agent : agents)
            if (agent->RemainingDistance() <= agent->stoppingDistance + 1e-3f) {
                Vector3 next;
                if (mesh.FindRandomPointAround(agent->Object().Position(), 1.5f, random, next))
                    agent->SetDestination(next);
            }
    };
    // First destinations and a first walking frame come before the count is read, so their
    // one-time allocations stay out of the result.
    retarget();
    scene.Frame(0.02f);

    // From here the count covers the destination searches in retarget as well as the scene's
    // frame.
    const long before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        retarget();
        scene.Frame(0.02f);
        ++frames;
    }
    int walking = 0;
    // Each comparison adds 0 or 1, a snapshot after the last frame.
    for (const NavAgent* agent : agents) walking += agent->Velocity() != Vector3::Zero();
    state.counters["walking_agents"] = walking;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameOfWalkingAgents)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
