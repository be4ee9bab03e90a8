// A new box's flight from the pipe: the arc with its bounces, the tumble, the size jump and the
// smoke puffs at the bounces; a box popped in flight.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "math/easing.h"
#include "math/math_u_curves.h"
#include "platform/object_pool.h"
#include "support/land_test_farm.h"

namespace mf::test {
namespace {

// A frame time that steps over t = 0.2 s cleanly, so the hand-over of the curves is seen.
constexpr float kStep = 0.03f;
constexpr float kFlight = 1.75f;

class BoxDeliveryTest : public LandFarmTest {
protected:
    AnimalBoxContainer& DropBox(LandFarmOptions options = {}) {
        Build(std::move(options));
        RunFrames(1, step);
        farm.tileManager->SpawnBox(1);
        EXPECT_EQ(Boxes().size(), 1u);
        box = Boxes()[0];
        start = farm.pipe->Object().Position();
        target = box->spawnPos + Vector3{0, 0.073f, 0};
        return *box;
    }
    Vector3 OnCurve(float progress) const {
        return MathU::Blerp(start, target, start + Vector3::Up() * 1.5f, target + Vector3::Up() * 1.5f, progress);
    }
    // The box's state after `steps` frame steps of its flight (the first runs inside SpawnBox).
    void RunToStep(int steps) {
        RunFrames(steps - stepsDone, step);
        stepsDone = steps;
    }

    float step = kStep;
    AnimalBoxContainer* box = nullptr;
    Vector3 start, target;
    int stepsDone = 1;
};

TEST_F(BoxDeliveryTest, TheBoxFliesTheArcAndEndsExactlyOnItsSpot) {
    DropBox();
    const float tumbleStart = box->Object().EulerAngles().z;  // [0, 360): near 90 or near 270
    EXPECT_TRUE(std::fabs(tumbleStart - 90) < 3 || std::fabs(tumbleStart - 270) < 3) << tumbleStart;
    EXPECT_NEAR(box->Object().LocalScale().x, 0.85f, 1e-6f);

    struct Sample {
        int step;
        float progress;  // the progress the named curves give at t = step × kStep
    };
    const float seconds6 = 6 * kStep, seconds7 = 7 * kStep;
    const Sample samples[] = {
        {6, MathU::EaseInOutQuad(0.0f, 1.0f, seconds6 / kFlight)},  // 0.18 s: the gentle start, p ≈ 0.02
        {7, MathU::EaseOutBounce(0.0f, 1.0f, seconds7 / kFlight)},  // 0.21 s: the bounce, p ≈ 0.11
        {21, MathU::EaseOutBounce(0.0f, 1.0f, 21 * kStep / kFlight)},
        {40, MathU::EaseOutBounce(0.0f, 1.0f, 40 * kStep / kFlight)},
        {58, MathU::EaseOutBounce(0.0f, 1.0f, 58 * kStep / kFlight)},
    };
    EXPECT_LT(samples[0].progress, 0.03f);
    EXPECT_GT(samples[1].progress, 0.09f);
    for (const Sample& s : samples) {
        RunToStep(s.step);
        SCOPED_TRACE(s.step);
        const Vector3 expected = OnCurve(s.progress);
        EXPECT_NEAR(box->Object().Position().x, expected.x, 1e-3f);
        EXPECT_NEAR(box->Object().Position().y, expected.y, 1e-3f);
        EXPECT_NEAR(box->Object().Position().z, expected.z, 1e-3f);
        const float size = s.step * kStep > 0.25f ? 1.0f : 0.85f;  // full size after 0.25 s
        EXPECT_NEAR(box->Object().LocalScale().x, size, 1e-6f);
    }

    RunToStep(62);  // 1.86 s: past the end
    EXPECT_NEAR(box->Object().Position().x, target.x, 1e-6f);
    EXPECT_NEAR(box->Object().Position().y, target.y, 1e-6f);
    EXPECT_NEAR(box->Object().Position().z, target.z, 1e-6f);
    const float tumbleEnd = box->Object().EulerAngles().z;
    EXPECT_TRUE(tumbleEnd < 1 || tumbleEnd > 359) << "upright again: " << tumbleEnd;
    RunFrames(20, kStep);
    EXPECT_NEAR(box->Object().Position().y, target.y, 1e-6f) << "the flight has ended";
}

TEST_F(BoxDeliveryTest, TheBoxTouchesDownAtTheEndsOfTheBouncesAndHopsInBetween) {
    DropBox();
    int touchdowns = 0;
    bool wasDown = false;
    float highestHopAfterFirstTouch = 0;
    for (int frameStep = 2; frameStep <= 58; ++frameStep) {
        RunToStep(frameStep);
        const float height = box->Object().Position().y - target.y;
        const bool down = height < 0.02f;
        if (down && !wasDown) ++touchdowns;
        if (touchdowns > 0) highestHopAfterFirstTouch = std::max(highestHopAfterFirstTouch, height);
        wasDown = down;
    }
    EXPECT_GE(touchdowns, 3);
    EXPECT_GT(highestHopAfterFirstTouch, 0.3f);
}

// The puffs of one delivery, in the order they appeared.
struct Puff {
    float seconds;
    Vector3 position, scale, boxPosition;
    Quaternion rotation;
};

// At 60 frames a second, so some frames fall close to the touchdowns.
class BoxSmokeTest : public BoxDeliveryTest {
protected:
    BoxSmokeTest() { step = kDt; }

    std::vector<Puff> WatchPuffs(float seconds) {
        std::vector<Puff> puffs;
        std::map<std::pair<SceneObject*, unsigned>, bool> seen;
        const int steps = static_cast<int>(seconds / step);
        for (int i = 1; i <= steps; ++i) {
            if (i > 1) RunToStep(i);
            for (SceneObject* puff : LiveEffects(templates_.smoke)) {
                const auto key = std::make_pair(puff, puff->GetComponent<PooledInstance>()->Lease());
                if (seen[key]) continue;
                seen[key] = true;
                puffs.push_back(
                    {i * step, puff->Position(), puff->LocalScale(), box->Object().Position(), puff->Rotation()});
            }
        }
        return puffs;
    }
};

TEST_F(BoxSmokeTest, PuffsComeAtTheBouncesEachSmallerThanTheOneBefore) {
    DropBox();  // the pipe's mouth is at the height the box rests at
    const std::vector<Puff> puffs = WatchPuffs(1.8f);

    ASSERT_GE(puffs.size(), 2u);
    const Quaternion templateRotation = Quaternion::Euler(-90, 0, 0);
    for (size_t i = 0; i < puffs.size(); ++i) {
        SCOPED_TRACE(i);
        const Puff& p = puffs[i];
        EXPECT_GT(p.seconds, 0.25f * kFlight);
        EXPECT_LT(p.seconds, 0.9f * kFlight);
        EXPECT_LT(std::fabs(p.boxPosition.y - start.y), 0.05f);
        EXPECT_NEAR(Vector3::Distance(p.position, p.boxPosition - Vector3{0, 0.275f, 0}), 0, 1e-5f);
        const float expectedEdge = templates_.smokeScale.x - 0.01f * static_cast<float>(i);
        EXPECT_NEAR(p.scale.x, expectedEdge, 1e-5f);
        EXPECT_NEAR(p.scale.z, expectedEdge, 1e-5f);
        EXPECT_NEAR(std::fabs(Quaternion::Dot(p.rotation, templateRotation)), 1, 1e-5f);
    }

    // Every puff goes back to the pool 1.5 s after it appeared.
    RunSeconds(1.6f, step);
    EXPECT_TRUE(LiveEffects(templates_.smoke).empty());
    EXPECT_GT(world().Pool().IdleCount(templates_.smoke), 0);
}

TEST_F(BoxSmokeTest, APipeAboveTheLandingHeightPuffsNothing) {
    // High enough that the arc falls past the pipe's height before the puffs may start.
    DropBox({.pipePosition = {-3, 4, 0}});
    EXPECT_TRUE(WatchPuffs(1.8f).empty());
}

TEST_F(BoxDeliveryTest, ABoxPoppedInFlightEndsItsDeliveryQuietly) {
    DropBox();
    RunToStep(10);
    const Vector3 spot = box->spawnPos;
    TapAt(box->Object().Position());

    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(Animals().size(), 1u);
    MergeAnimal* animal = Animals()[0];
    EXPECT_NEAR(Vector3::Distance(animal->Object().Position(), spot - Vector3{0, 0.075f, 0}), 0, 1e-5f);
    RunSeconds(2, kStep);  // the rest of the flight time passes without its box
    EXPECT_EQ(Animals().size(), 1u);
    EXPECT_NEAR(Vector3::Distance(animal->Object().Position(), spot - Vector3{0, 0.075f, 0}), 0, 1e-5f);
}

}  // namespace
}  // namespace mf::test
