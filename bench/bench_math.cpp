// Speed of the eases and the per-frame helpers, and proof that they never touch the heap: every
// global allocation in this program is counted, and each benchmark reports the allocations made
// inside its timed loop per iteration (allocs_per_iter, which should read 0).
#include <benchmark/benchmark.h>

#include "math/math_u.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui_rect.h"
#include "support/allocation_counter.h"

namespace mf {
namespace {

// Counts the allocations of the timed loop only; setup before it may allocate freely.
class AllocationCounter {
public:
    // The starting count is read here, so the counter has to be the last local declared before the
    // loop. Anything built after it, such as a scene, would be charged to the iterations.
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(bench::AllocationCount()) {}
    // Runs when the benchmark function returns, before the locals declared earlier are destroyed.
    // The right side of the assignment is evaluated first (C++17 order), so a counter entry made
    // on the left is not counted. kAvgIterations divides by the iteration count: 3 allocations
    // over 1000 iterations read as 0.003.
    ~AllocationCounter() {
        state_.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - start_),
                                                                benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long start_;
};

// A time that sweeps 0..1 so every branch of the piecewise curves is taken.
struct Sweep {
    float value = 0;
    float Next() {
        // The 72nd call gives 0.9864 and the 73rd about 1.0001, which wraps to 0.0001. One pass
        // therefore takes about 73 calls, and the next one starts slightly shifted.
        value += 0.0137f;
        // Subtracting 1 keeps the remainder, where a reset to 0 would repeat exactly the same
        // points on every pass.
        if (value > 1) value -= 1;
        return value;
    }
};

// The order must follow the numeric values of MathU::Ease, because the same number picks both the
// function and its label. There is no range check: valid indices are 0 to 32, with 21 giving
// "Linear".
const char* EaseName(int index) {
    static const char* const kNames[] = {
        "EaseInQuad",     "EaseOutQuad",      "EaseInOutQuad",       "EaseInCubic", "EaseOutCubic",  "EaseInOutCubic",
        "EaseInQuart",    "EaseOutQuart",     "EaseInOutQuart",      "EaseInQuint", "EaseOutQuint",  "EaseInOutQuint",
        "EaseInSine",     "EaseOutSine",      "EaseInOutSine",       "EaseInExpo",  "EaseOutExpo",   "EaseInOutExpo",
        "EaseInCirc",     "EaseOutCirc",      "EaseInOutCirc",       "Linear",      "Spring",        "EaseInBounce",
        "EaseOutBounce",  "EaseInOutBounce",  "EaseInBack",          "EaseOutBack", "EaseInOutBack", "EaseInElastic",
        "EaseOutElastic", "EaseInOutElastic", "EaseInOutCustomBack",
    };
    return kNames[index];
}

void BM_FloatEase(benchmark::State& state) {
    const auto kind = static_cast<MathU::Ease>(state.range(0));
    state.SetLabel(EaseName(static_cast<int>(state.range(0))));
    // Looked up once outside the loop, so the row times the curve and the sweep step but not the
    // selection, which BM_SelectEase measures.
    const MathU::FloatEasingFunction ease = MathU::GetFloatEasingFunction(kind);
    Sweep sweep;
    AllocationCounter counter(state);
    for (auto _ : state) benchmark::DoNotOptimize(ease(2.0f, 7.0f, sweep.Next()));
}
// DenseRange includes both ends, so this makes 32 rows and stops short of index 32,
// "EaseInOutCustomBack".
BENCHMARK(BM_FloatEase)->DenseRange(0, 31);

void BM_Vector3Ease(benchmark::State& state) {
    const auto kind = static_cast<MathU::Ease>(state.range(0));
    state.SetLabel(EaseName(static_cast<int>(state.range(0))));
    const MathU::Vector3EasingFunction ease = MathU::GetVector3EasingFunction(kind);
    const Vector3 start(0, 1, 2), end(4, -3, 6);
    Sweep sweep;
    AllocationCounter counter(state);
    for (auto _ : state) benchmark::DoNotOptimize(ease(start, end, sweep.Next()));
}
// One row more than the float benchmarks: index 32 is included here.
BENCHMARK(BM_Vector3Ease)->DenseRange(0, 32);

// Takes the same arguments and sweep as BM_FloatEase, so a curve and its derivative can be
// compared row by row.
void BM_FloatEaseDerivative(benchmark::State& state) {
    const auto kind = static_cast<MathU::Ease>(state.range(0));
    state.SetLabel(EaseName(static_cast<int>(state.range(0))));
    const MathU::FloatEasingFunction derivative = MathU::GetFloatEasingFunctionDerivative(kind);
    Sweep sweep;
    AllocationCounter counter(state);
    for (auto _ : state) benchmark::DoNotOptimize(derivative(2.0f, 7.0f, sweep.Next()));
}
BENCHMARK(BM_FloatEaseDerivative)->DenseRange(0, 31);

// The chunk flight and the pipe bulge pick their ease at the start of every run.
void BM_SelectEase(benchmark::State& state) {
    int index = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MathU::GetVector3EasingFunction(static_cast<MathU::Ease>(index)));
        // Wraps before the next cast, so the index stays below kEaseCount and every ease is picked
        // in turn.
        index = (index + 1) % MathU::kEaseCount;
    }
}
BENCHMARK(BM_SelectEase);

void BM_Remap(benchmark::State& state) {
    Sweep sweep;
    AllocationCounter counter(state);
    // Doubling the sweep carries the last argument up to 2, so it falls below 0.27 and rises above
    // 1.6 as well as between them.
    for (auto _ : state) benchmark::DoNotOptimize(MathU::Remap(0.27f, 1.6f, 0.25f, 0.025f, sweep.Next() * 2));
}
BENCHMARK(BM_Remap);

void BM_RemapClamped(benchmark::State& state) {
    Sweep sweep;
    AllocationCounter counter(state);
    // Same arguments as BM_Remap, so the gap between the two rows is the cost of clamping.
    for (auto _ : state) benchmark::DoNotOptimize(MathU::RemapClamped(0.27f, 1.6f, 0.25f, 0.025f, sweep.Next() * 2));
}
BENCHMARK(BM_RemapClamped);

void BM_BlerpTwoControlPoints(benchmark::State& state) {
    const Vector3 start(0, 3, -2), end(4, 0, 1), c1(1, 6, -1), c2(3, 5, 0);
    Sweep sweep;
    AllocationCounter counter(state);
    for (auto _ : state) benchmark::DoNotOptimize(MathU::Blerp(start, end, c1, c2, sweep.Next()));
}
BENCHMARK(BM_BlerpTwoControlPoints);

// Same end points as BM_BlerpTwoControlPoints, with a single number in place of the two control
// points.
void BM_BlerpHeightOffset(benchmark::State& state) {
    const Vector3 start(0, 3, -2), end(4, 0, 1);
    Sweep sweep;
    AllocationCounter counter(state);
    for (auto _ : state) benchmark::DoNotOptimize(MathU::Blerp(start, 1.5f, end, sweep.Next()));
}
BENCHMARK(BM_BlerpHeightOffset);

// The tutorial pins a hole to an object this way every frame.
void BM_WorldToCanvasPosition(benchmark::State& state) {
    Scene scene;
    SceneObject& eye = scene.CreateObject("camera");
    eye.SetPosition(Vector3(0, 10, -10));
    eye.SetRotation(Quaternion::Euler(45, 0, 0));
    const Camera& camera = eye.AddComponent<Camera>();
    UiRect& canvas = scene.CreateObject("hud").AddComponent<UiRect>();
    canvas.SetSize(Vector2(1080, 1920));
    Sweep sweep;
    // Declared after the scene objects are built, so their allocations stay out of the figure.
    AllocationCounter counter(state);
    for (auto _ : state) {
        // The point moves over the plane y = 0, with x between -2 and 2 and z between 0 and 3, so
        // the projection gets a new input on each turn.
        const Vector3 world(sweep.Next() * 4 - 2, 0, sweep.value * 3);
        benchmark::DoNotOptimize(MathU::WorldToCanvasPosition(canvas, camera, world));
    }
}
BENCHMARK(BM_WorldToCanvasPosition);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
