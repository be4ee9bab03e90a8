// The default farm's frame with one tree held half-way up its pull (the finger wiggling, so its
// lattice bends anew every frame, as the renderer would ask for), and the same farm at rest, where
// no tree bends at all. Both report their heap allocations and lattice bends per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "farm/default_farm.h"
#include "land/tile.h"
#include "platform/camera.h"
#include "platform/deformation_lattice.h"
#include "platform/game_world.h"
#include "platform/memory_preferences_store.h"
#include "platform/renderers.h"
#include "platform/touch.h"
#include "support/allocation_counter.h"
#include "trees/tree_stretch.h"

namespace mf {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Long enough for the spawn timer to fill the starting tile with boxes, after which the farm's
// lists stay the size they are.
constexpr float kWarmUpSeconds = 90;

class TreeFarm {
public:
    TreeFarm() : world_(store_, 5) {
        world_.GetScene().Screen() = {540, 960, 160};
        farm_ = BuildDefaultFarm(world_);
        RunSeconds(kWarmUpSeconds);
        world_.GetScene().FindAll(trees_);
    }
    ~TreeFarm() { world_.GetScene().Quit(); }

    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) Frame();
    }
    // A frame as the window draws it: the frame, then every drawn mesh brought up to date.
    void Frame() {
        world_.Frame(kDt);
        for (TreeStretch* tree : trees_)
            if (MeshRenderer* renderer = tree->rend.Get(); renderer && renderer->ShouldDraw()) renderer->MeshToDraw();
    }

    // A finger takes the first tree and pulls it half-way up.
    void HoldTreeHalfWay() {
        TreeStretch& tree = *farm_->land.tiles[1]->treeDictionaries[0].first.Get();
        const Vector3 screen =
            farm_->cameraRig.camera->WorldToScreenPoint(tree.Object().Position() + Vector3{0, 0.6f, 0});
        finger_ = {screen.x, screen.y};
        world_.Touch().Press(0, finger_);
        Frame();
        for (int i = 0; i < 10; ++i) {
            finger_.y += 10;
            world_.Touch().MoveTo(0, finger_);
            Frame();
        }
        held_ = &tree;
    }
    void FrameWiggling() {
        flip_ = !flip_;
        finger_.y += flip_ ? 6.0f : -6.0f;
        world_.Touch().MoveTo(0, finger_);
        Frame();
    }
    long Bends() const {
        long bends = 0;
        for (const TreeStretch* tree : trees_)
            if (const DeformationLattice* lattice = tree->modifier.Get()) bends += lattice->DeformCount();
        return bends;
    }
    const TreeStretch* Held() const { return held_; }

private:
    MemoryPreferencesStore store_;
    GameWorld world_;
    std::unique_ptr<Farm> farm_;
    std::vector<TreeStretch*> trees_;
    const TreeStretch* held_ = nullptr;
    Vector2 finger_;
    bool flip_ = false;
};

void ReportBends(benchmark::State& state, long before, long after) {
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["bends/frame"] = benchmark::Counter(static_cast<double>(after - before) / frames);
}

void BM_FarmFrameAtRest(benchmark::State& state) {
    TreeFarm farm;
    const long bends = farm.Bends();
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) farm.Frame();
    });
    ReportBends(state, bends, farm.Bends());
}
BENCHMARK(BM_FarmFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_FarmFrameStretchingOneTree(benchmark::State& state) {
    TreeFarm farm;
    farm.HoldTreeHalfWay();
    for (int i = 0; i < 60; ++i) farm.FrameWiggling();
    const long bends = farm.Bends();
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) farm.FrameWiggling();
    });
    ReportBends(state, bends, farm.Bends());
    if (farm.Held()->isPlucked || !farm.Held()->canPull) state.SkipWithError("the tree left the stretch");
}
BENCHMARK(BM_FarmFrameStretchingOneTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
