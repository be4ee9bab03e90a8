// Physics, camera and pool costs on a farm-sized scene: ray casts (nearest and up to 20 hits),
// the sphere overlap of the free-spot search and a whole search's draws, a fixed step with trigger
// contacts, a touch ray from the main camera and a pool take-and-return. Each reports its heap
// allocations per iteration; the target for all of them is none.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/camera.h"
#include "platform/object_pool.h"
#include "platform/physics_world.h"
#include "support/allocation_counter.h"

namespace mf {
namespace {

// A 10 x 10 grid of boxes and spheres on two layers, like tiles with animals on them.
struct Farm {
    Farm() {
        world.AttachTo(scene);
        for (int i = 0; i < 100; ++i) {
            SceneObject& o = scene.CreateObject("thing");
            o.SetPosition({1.5f * (i % 10), 0, 1.5f * (i / 10)});
            o.SetLayer(i % 2 ? 8 : 9);
            if (i % 2)
                o.AddComponent<SphereCollider>().radius = 0.4f;
            else
                o.AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        }
    }
    Scene scene;
    PhysicsWorld world;
};

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocations_per_iteration"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_RaycastNearest(benchmark::State& state) {
    Farm farm;
    const Ray ray({-5, 0.1f, 7.6f}, {1, 0, 0});
    const long before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(farm.world.Raycast(ray, 225, LayerMask::Of(8)));
    ReportAllocations(state, before);
}
BENCHMARK(BM_RaycastNearest);

void BM_RaycastUpTo20Hits(benchmark::State& state) {
    Farm farm;
    const Ray ray({-5, 0.1f, 7.6f}, {1, 0, 0});
    std::array<RaycastHit, 20> hits;
    const long before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(farm.world.RaycastNonAlloc(ray, hits, 25));
    ReportAllocations(state, before);
}
BENCHMARK(BM_RaycastUpTo20Hits);

void BM_FreeSpotOverlap(benchmark::State& state) {
    Farm farm;
    const LayerMask mask = LayerMask::Of(8) | LayerMask::Of(9);
    const long before = bench::AllocationCount();
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(farm.world.CheckSphere({x, 0, 3}, 0.075f, mask));
        x = x > 14 ? 0 : x + 0.37f;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FreeSpotOverlap);

// A whole free-spot search's checks, 200 draws against colliders that stand still meanwhile: the
// draws share one gathering of the colliders (the search's way), against 200 plain CheckSphere calls.
void BM_FreeSpotSearchOf200Draws(benchmark::State& state) {
    Farm farm;
    const LayerMask mask = LayerMask::Of(8) | LayerMask::Of(9);
    const bool gathered = state.range(0) != 0;
    const long before = bench::AllocationCount();
    for (auto _ : state) {
        const PhysicsWorld::SphereChecks search(farm.world, mask);
        float x = 0;
        int touching = 0;
        for (int draw = 0; draw < 200; ++draw) {
            touching += gathered ? search.Touches({x, 0, 3}, 0.075f) : farm.world.CheckSphere({x, 0, 3}, 0.075f, mask);
            x = x > 14 ? 0 : x + 0.37f;
        }
        benchmark::DoNotOptimize(touching);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FreeSpotSearchOf200Draws)->ArgName("gathered")->Arg(0)->Arg(1);

// A trigger volume with a few things inside it, settled every fixed step.
void BM_FixedStepWithTriggerContacts(benchmark::State& state) {
    Farm farm;
    SceneObject& shredder = farm.scene.CreateObject("shredder");
    shredder.SetPosition({3, 0, 3});
    auto& zone = shredder.AddComponent<BoxCollider>();
    zone.size = {3.5f, 2, 3.5f};
    zone.isTrigger = true;
    farm.scene.Frame(FrameTime::kFixedStep);
    const long before = bench::AllocationCount();
    for (auto _ : state) farm.world.FixedStep(FrameTime::kFixedStep);
    ReportAllocations(state, before);
    state.counters["contacts"] = farm.world.ContactCount();
}
BENCHMARK(BM_FixedStepWithTriggerContacts);

void BM_TouchRayFromTheMainCamera(benchmark::State& state) {
    Farm farm;
    SceneObject& eye = farm.scene.CreateObject("camera");
    eye.SetPosition({7, 12, -6});
    eye.LookAt({7, 0, 7});
    eye.AddComponent<Camera>();
    const long before = bench::AllocationCount();
    for (auto _ : state) {
        const Camera* camera = Camera::Main(farm.scene);
        benchmark::DoNotOptimize(farm.world.Raycast(camera->ScreenPointToRay({270, 480, 0}), 225));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TouchRayFromTheMainCamera);

void BM_PoolTakeAndReturn(benchmark::State& state) {
    Scene scene;
    ObjectPool pool;
    pool.AttachTo(scene);
    const Template puff{"puff", [](SceneObject& root) { root.AddComponent<SphereCollider>(); }};
    SceneObject& parent = scene.CreateObject("tile");
    for (int warm = 0; warm < 2; ++warm) pool.Return(pool.Take(puff, {}, Quaternion::Identity(), &parent));
    const long before = bench::AllocationCount();
    for (auto _ : state) pool.Return(pool.Take(puff, {1, 0, 1}, Quaternion::Identity(), &parent));
    ReportAllocations(state, before);
}
BENCHMARK(BM_PoolTakeAndReturn);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
