// Costs of what the drawing model does every frame: particles simulating, a reward text laid out
// again, the pipe's swell rewritten. Heap allocations are counted by replacing the global allocator
// in this program and reported per iteration; a running frame should make none.
#include <benchmark/benchmark.h>

#include "platform/bulge_modifier.h"
#include "platform/particle_system.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_font.h"
#include "platform/text_layout.h"
#include "platform/voxel_mesh.h"
#include "support/allocation_counter.h"

namespace mf {
namespace {

// A looping smoke stream kept near `live` particles: emission, ageing, fading and slowing all run.
void BM_ParticleStep(benchmark::State& state) {
    const int live = static_cast<int>(state.range(0));
    Scene scene;
    auto& fx = scene.CreateObject("smoke").AddComponent<ParticleSystem>();
    fx.main.maxParticles = live;
    fx.main.startLifetime = 1;
    fx.main.gravityModifier = 0.2f;
    fx.emission.rateOverTime = static_cast<float>(live);
    fx.velocityLimit.enabled = true;
    fx.velocityLimit.limit = 1;
    fx.velocityLimit.dampen = 0.2f;
    fx.colorOverLifetime.enabled = true;
    fx.colorOverLifetime.gradient = ColorGradient::Fade(Color::White());
    fx.Play();
    for (int i = 0; i < 120; ++i) fx.Simulate(1 / 60.0f);  // reach the steady state first
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            fx.Simulate(1 / 60.0f);
            benchmark::DoNotOptimize(fx.ParticleCount());
        }
    });
    state.counters["particles"] = fx.ParticleCount();
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000)->Arg(10000);

// The floating reward's text laid out and meshed again, as when a pooled text gets a new amount.
void BM_RewardTextRelayout(benchmark::State& state) {
    const auto font = Font::Default();
    if (!font) {
        state.SkipWithError("the game's font could not be read");
        return;
    }
    SpriteAtlas sprites(64);
    sprites.Add("coin", 32, 32, sprite_paint::Coin());
    TextLayout layout;
    Mesh glyphs, icons;
    const char* texts[] = {"+ <sprite=0> 12.50K", "+ <sprite=0> 999.99M", "+ <sprite=0> 1.00a"};
    int i = 0;
    LayoutText(texts[1], *font, {}, layout, &sprites);  // grow the buffers once
    BuildGlyphMesh(layout, glyphs);
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            LayoutText(texts[i++ % 3], *font, {}, layout, &sprites);
            BuildGlyphMesh(layout, glyphs);
            BuildSpriteMesh(layout, sprites, icons);
            benchmark::DoNotOptimize(glyphs.VertexCount());
        }
    });
}
BENCHMARK(BM_RewardTextRelayout);

// One swell frame on a pipe of 16 rings: every vertex moved, normals recomputed.
void BM_PipeSwell(benchmark::State& state) {
    Scene scene;
    SceneObject& pipe = scene.CreateObject("pipe");
    VoxelMeshBuilder tube;
    tube.AddBlockyTube({0, -2, 0}, 0.5f, 0.1f, 4, Color::White(), 16);
    pipe.AddComponent<MeshRenderer>(tube.BuildShared("pipe"), MakeToonMaterial("pipe"));
    auto& bulge = pipe.AddComponent<BulgeModifier>();
    float t = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            t += 0.01f;
            bulge.amount = {0.3f + 0.1f * (t - static_cast<int>(t)), 0, 0.3f};
            bulge.Apply();
            benchmark::DoNotOptimize(bulge.Deformed()->Version());
        }
    });
    state.counters["vertices"] = static_cast<double>(bulge.Deformed()->VertexCount());
}
BENCHMARK(BM_PipeSwell);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
