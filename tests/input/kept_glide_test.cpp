// A kept glide gives its last step again only while every argument reads as it did; the camera and
// the shredder must start moving again the moment anything about their glide changes.
#include "input/kept_glide.h"

#include <gtest/gtest.h>

#include <string>

#include "math/scalar_math.h"

namespace mf {
namespace {

// Compares KeptGlide with plain SmoothDamp, first for one repeated call and then over a long run.
// The defaults describe a glide at rest, with the value on its target and no rate. One test
// changes a single argument at a time and counts how often the step function runs, the other
// advances two glides side by side. Results are compared exactly, because a reused step must be
// the same float and not just a close one.
struct GlideArguments {
    float current = 60, target = 60, rate = 0, smoothTime = 0.15f, deltaTime = 1.0f / 60;
};

float FreshStep(GlideArguments a, float& rate) {
    rate = a.rate;
    return SmoothDamp(a.current, a.target, rate, a.smoothTime, a.deltaTime);
}

TEST(KeptGlide, AnyArgumentThatChangesWorksTheStepOutAnew) {
    struct Change {
        const char* what;
        void (*apply)(GlideArguments&);
    };
    // Since -0.0f == 0.0f holds, the last case passes only if the arguments are compared more
    // strictly than with ==.
    const Change changes[] = {
        {"nothing", [](GlideArguments&) {}},
        {"the value", [](GlideArguments& a) { a.current = 61; }},
        {"the target", [](GlideArguments& a) { a.target = 90; }},
        {"the rate", [](GlideArguments& a) { a.rate = 3; }},
        {"the smoothing time", [](GlideArguments& a) { a.smoothTime = 0.5f; }},
        {"the frame's duration", [](GlideArguments& a) { a.deltaTime = 1.0f / 30; }},
        {"the sign of a zero rate", [](GlideArguments& a) { a.rate = -0.0f; }},
    };
    int steps = 0;
    const auto step = [&steps](float at, float to, float& rate, float time, float dt) {
        ++steps;
        return SmoothDamp(at, to, rate, time, dt);
    };
    for (const Change& change : changes) {
        KeptGlide<float, float> glide;
        const GlideArguments resting;
        float rate = resting.rate;
        glide.Glide(resting.current, resting.target, rate, resting.smoothTime, resting.deltaTime, step);
        GlideArguments asked = resting;
        change.apply(asked);
        // The first Glide call had to work its step out; only the second call is to be counted.
        steps = 0;
        // Glide writes the rate back through its reference, so the case's own rate has to be set
        // again.
        rate = asked.rate;
        const float next = glide.Glide(asked.current, asked.target, rate, asked.smoothTime, asked.deltaTime, step);
        float freshRate = 0;
        EXPECT_EQ(next, FreshStep(asked, freshRate)) << change.what;
        EXPECT_EQ(rate, freshRate) << change.what;
        EXPECT_EQ(steps, std::string(change.what) == "nothing" ? 0 : 1) << change.what;
    }
}

TEST(KeptGlide, AGlideLeftToRunGivesTheSameStepsAsOneWorkedOutEveryFrame) {
    KeptGlide<float, float> glide;
    float kept = 60, keptRate = 0, fresh = 60, freshRate = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // Each target holds for 300 frames, 5 s against a smoothing time of 0.15 s, so the value
        // has time to settle before the change must set it moving again.
        const float target = frame < 300 ? 90.0f : 75.0f;
        kept = glide.Glide(
            kept, target, keptRate, 0.15f, 1.0f / 60,
            [](float at, float to, float& rate, float time, float dt) { return SmoothDamp(at, to, rate, time, dt); });
        fresh = SmoothDamp(fresh, target, freshRate, 0.15f, 1.0f / 60);
        // Each side feeds on its own last result, so one wrong step would carry forward; ASSERT
        // stops at the first frame that differs.
        ASSERT_EQ(kept, fresh) << "frame " << frame;
        ASSERT_EQ(keptRate, freshRate) << "frame " << frame;
    }
}

}  // namespace
}  // namespace mf
