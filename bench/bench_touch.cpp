// Costs of the touch stage and of the HUD hit test on a HUD the size of the farm's (a few dozen
// elements: buttons with labels, a masked highlight). Heap allocations are counted by replacing the
// global allocator in this program and reported per iteration; the touch stage should make none.
#include <benchmark/benchmark.h>

#include "platform/scene.h"
#include "platform/touch.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"
#include "support/allocation_counter.h"

namespace mf {
namespace {

// A 1080 x 1920 screen with a 4 x 8 grid of labelled buttons and a masked, dimmed highlight.
class BenchHud {
public:
    BenchHud() {
        scene.Screen() = {1080, 1920, 400};
        SceneObject& root = scene.CreateObject("hud");
        root.AddComponent<UiCanvas>();
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 4; ++col) {
                SceneObject& button = scene.CreateObject("button", &root);
                button.AddComponent<UiRect>().Place({0, 0}, {0, 0}, {0, 0}, {col * 270.0f, row * 240.0f}, {250, 220});
                button.AddComponent<UiImage>();
                button.AddComponent<UiButton>().OnClick.Add(this, &BenchHud::Clicked);
                SceneObject& label = scene.CreateObject("label", &button);
                label.AddComponent<UiRect>().Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
                label.AddComponent<UiText>("<sprite=0>12.5K");
            }
        SceneObject& hole = scene.CreateObject("hole", &root);
        hole.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        hole.AddComponent<UiImage>().raycastTarget = false;
        hole.AddComponent<UiMask>();
        SceneObject& dimming = scene.CreateObject("dimming", &hole);
        dimming.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4000, 4000});
        UiImage& dim = dimming.AddComponent<UiImage>();
        dim.stencilOverride = StencilCompare::NotEqual;
        dim.raycastTarget = false;
        scene.Frame(0.02f);
    }
    void Clicked() { ++clicks; }

    Scene scene;
    UiSystem ui{scene};
    TouchInput touch{scene};
    int clicks = 0;
};

void BM_TouchStageTwoFingersOverHud(benchmark::State& state) {
    BenchHud hud;
    hud.touch.Press(0, {100, 100});
    hud.touch.Press(1, {900, 1500});
    hud.scene.Frame(0.02f);
    float t = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            t += 1;
            hud.touch.MoveTo(0, {100 + static_cast<float>(static_cast<int>(t) % 800), 100});
            hud.touch.MoveTo(1, {900, 1500 - static_cast<float>(static_cast<int>(t) % 900)});
            hud.touch.DispatchInput();
        }
    });
}
BENCHMARK(BM_TouchStageTwoFingersOverHud);

void BM_TapOnAButton(benchmark::State& state) {
    BenchHud hud;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            hud.touch.Press(0, {400, 600});
            hud.touch.Release(0);
            hud.touch.DispatchInput();
        }
    });
    benchmark::DoNotOptimize(hud.clicks);
}
BENCHMARK(BM_TapOnAButton);

void BM_HudHitTest(benchmark::State& state) {
    BenchHud hud;
    float x = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            x = x > 1080 ? 0 : x + 7;
            benchmark::DoNotOptimize(hud.ui.TopTargetAt({x, 960}));
        }
    });
}
BENCHMARK(BM_HudHitTest);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
