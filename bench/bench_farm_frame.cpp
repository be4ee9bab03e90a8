// One frame of a headless farm full of animals: every animal farms and wanders, and in the held
// case one animal is dragged by a finger while all the others of its level carry candidate marks.
// Reported with the heap allocations a frame makes once the farm has settled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "platform/memory_preferences_store.h"
#include "platform/slab.h"
#include "platform/touch.h"
#include "support/animals_farm.h"

namespace {

std::atomic<long> g_allocations{0};

// The slots that components, scene objects and their tokens are made in count too: each is an
// allocation the heap would otherwise have made.
long Allocations() { return g_allocations.load() + static_cast<long>(mf::SlotsTaken()); }

}  // namespace

// Counting replacements of the global allocator. GCC cannot see that the pair below matches, once
// both are inlined, and warns about it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace mf {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWarmUpSeconds = 150;
// The ground a first-level animal of the default farm takes up in its crowd.
constexpr float kChickFootprint = 0.108f;

// The animals are laid out in rows of twenty, two rows to a tile's depth.
constexpr int kAnimalsPerRow = 20;
constexpr float kAnimalSpacingX = 0.72f, kAnimalSpacingZ = 1.44f, kFirstAnimal = -7.2f;
// The tiles meet edge to edge, so that every animal stands on the ground as in the game. With gaps
// between them, two animals in five stood beside the floor and asked for a new walk every frame.
constexpr float kTileSize = 8, kTilePitch = 8;

Vector3 AnimalSpot(int i) {
    return {kFirstAnimal + kAnimalSpacingX * static_cast<float>(i % kAnimalsPerRow), 0,
            kFirstAnimal + kAnimalSpacingZ * static_cast<float>(i / kAnimalsPerRow)};
}

// Two columns of big tiles, as many rows of them as the animals' rows reach: four tiles up to 200
// animals, and under every animal of a bigger farm too, which would otherwise stand off the ground.
size_t TileRowOf(float z) { return z > 0 ? 1 + static_cast<size_t>(z / kTilePitch) : 0; }
size_t TileOf(Vector3 spot) { return 2 * TileRowOf(spot.z) + (spot.x > 0 ? 1 : 0); }

test::TestFarmOptions BigTilesUnder(int animals) {
    std::vector<Vector3> centres;
    const size_t rows = TileRowOf(AnimalSpot(std::max(animals, 1) - 1).z) + 1;
    for (size_t row = 0; row < std::max<size_t>(rows, 2); ++row)
        for (const float x : {-4.0f, 4.0f}) centres.push_back({x, 0, -4 + kTilePitch * static_cast<float>(row)});
    return test::AnimalTiles(centres, kTileSize, 60);
}

// The farm, its animals all of one level, laid out in a grid and settled: grown in, farming,
// wandering, with the floating texts and markers the pool will reuse already built.
class BusyFarm {
public:
    explicit BusyFarm(int animals, bool floatingTexts = true, std::optional<Vector2> rewardRange = {},
                      float footprint = 0)
        : world_(store_, 11),
          catalogue_(4, {.footprint = footprint}),
          farm_(test::BuildTestFarm(world_.GetScene(), catalogue_.Recipes(), BigTilesUnder(animals))) {
        if (rewardRange) farm_.mergeManager->reward.valueRange = *rewardRange;
        world_.Frame(kDt);
        for (int i = 0; i < animals; ++i) {
            const Vector3 spot = AnimalSpot(i);
            MergeAnimal& animal = farm_.PlaceAnimal(0, spot, TileOf(spot));
            if (!floatingTexts) animal.farmVfx = nullptr;
        }
        // Long enough for every list that grows with play to reach its working size: the pool's
        // floating texts, and each animator's call log, which keeps its last 128 calls.
        RunSeconds(kWarmUpSeconds);
    }

    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) world_.Frame(kDt);
    }

    // A finger takes the animal that started in the middle of the farm and keeps moving it.
    void HoldOne() {
        const std::vector<MergeAnimal*> animals = farm_.LiveAnimals();
        const MergeAnimal* held = animals[animals.size() / 2];
        finger_ = farm_.ScreenPointOf(*held);
        world_.Touch().Press(0, finger_);
        world_.Frame(kDt);
        RunSecondsHolding(3);
    }
    void FrameHolding() {
        flip_ = !flip_;
        world_.Touch().MoveTo(0, finger_ + Vector2{flip_ ? 8.0f : -8.0f, 0});
        world_.Frame(kDt);
    }
    void RunSecondsHolding(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) FrameHolding();
    }
    void Frame() { world_.Frame(kDt); }

    test::TestFarm& Farm() { return farm_; }

private:
    MemoryPreferencesStore store_;
    GameWorld world_;
    test::AnimalsCatalogue catalogue_;
    test::TestFarm farm_;
    Vector2 finger_;
    bool flip_ = false;
};

void ReportAllocationsPerFrame(benchmark::State& state, long before) {
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(Allocations() - before) / frames);
}

void BM_FarmFrame(benchmark::State& state) {
    BusyFarm busy(static_cast<int>(state.range(0)));
    const long before = Allocations();
    for (auto _ : state) busy.Frame();
    ReportAllocationsPerFrame(state, before);
    state.counters["animals"] = static_cast<double>(busy.Farm().LiveAnimals().size());
}
BENCHMARK(BM_FarmFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same farm with its animals taking up ground as the default farm's do: the crowd keeps them
// apart, so every frame also settles who touches whom.
void BM_FarmFrameInACrowd(benchmark::State& state) {
    BusyFarm busy(static_cast<int>(state.range(0)), true, {}, kChickFootprint);
    const long before = Allocations();
    for (auto _ : state) busy.Frame();
    ReportAllocationsPerFrame(state, before);
    state.counters["animals"] = static_cast<double>(busy.Farm().LiveAnimals().size());
}
BENCHMARK(BM_FarmFrameInACrowd)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same farm with the coins credited but no floating text: about half of a frame above is the
// texts' particles.
void BM_FarmFrameWithoutFloatingTexts(benchmark::State& state) {
    BusyFarm busy(static_cast<int>(state.range(0)), false);
    const long before = Allocations();
    for (auto _ : state) busy.Frame();
    ReportAllocationsPerFrame(state, before);
    state.counters["animals"] = static_cast<double>(busy.Farm().LiveAnimals().size());
}
BENCHMARK(BM_FarmFrameWithoutFloatingTexts)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same farm later in the game, earning thousands a time: each floating text ("+ <sprite=0>
// 1.23K") is longer than a short string keeps without the heap.
void BM_FarmFrameWithLongRewardTexts(benchmark::State& state) {
    BusyFarm busy(static_cast<int>(state.range(0)), true, Vector2{1234.5f, 99999.0f});
    const long before = Allocations();
    for (auto _ : state) busy.Frame();
    ReportAllocationsPerFrame(state, before);
    state.counters["animals"] = static_cast<double>(busy.Farm().LiveAnimals().size());
}
BENCHMARK(BM_FarmFrameWithLongRewardTexts)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FarmFrameWhileOneIsHeld(benchmark::State& state) {
    BusyFarm busy(static_cast<int>(state.range(0)));
    busy.HoldOne();
    const long before = Allocations();
    for (auto _ : state) busy.FrameHolding();
    ReportAllocationsPerFrame(state, before);
    state.counters["animals"] = static_cast<double>(busy.Farm().LiveAnimals().size());
    state.counters["marked"] = static_cast<double>(busy.Farm().mergeManager->highLights.size());
    state.counters["held"] = busy.Farm().input->isHoldingAnimal ? 1 : 0;
}
BENCHMARK(BM_FarmFrameWhileOneIsHeld)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
