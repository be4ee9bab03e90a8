// Animals on the default farm as a crowd: however they arrive and wander, no two stand inside each
// other.
#include <cmath>

#include "farm_fixture.h"
#include "platform/nav_agent.h"

namespace mf::test {
namespace {

class FarmCrowdTest : public FarmTest {
protected:
    // The deepest two agents stand inside each other, in units (0 when everyone has room).
    float DeepestOverlap() {
        float deepest = 0;
        const std::vector<NavAgent*> agents = All<NavAgent>();
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j) {
                if (!agents[i]->IsEnabled() || !agents[j]->IsEnabled()) continue;
                const Vector3 a = agents[i]->Object().Position(), b = agents[j]->Object().Position();
                const float apart = std::hypot(a.x - b.x, a.z - b.z);
                deepest = std::max(deepest, agents[i]->Radius() + agents[j]->Radius() - apart);
            }
        return deepest;
    }

    // A full starting tile of mixed levels, big ones among them, put down on `spots`, then a minute
    // of wandering: the deepest any two stood inside each other, in units.
    float DeepestOverlapOfAMinute(bool onOneSpot) {
        Build();
        RunFrames(1);
        for (int i = 0; i < 8; ++i) {
            const Vector3 at = onOneSpot ? Vector3{0.2f, 0, 0.1f}
                                         : Vector3{-0.6f + 0.4f * static_cast<float>(i % 4), 0,
                                                   -0.4f + 0.8f * static_cast<float>(i / 4)};
            PlaceAnimal(i % 2 == 0 ? i : 7 - i, at);
        }
        RunSeconds(0.5f);  // the animals grow in and find their feet
        float deepest = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            RunFrames(1);
            deepest = std::max(deepest, DeepestOverlap());
        }
        return deepest;
    }
};

TEST_F(FarmCrowdTest, AnimalsSpreadOverATileNeverStandInsideEachOtherThroughAMinuteOfWandering) {
    EXPECT_LT(DeepestOverlapOfAMinute(false), 0.02f);
}

TEST_F(FarmCrowdTest, AnimalsPutDownOnOneSpotPartAndNeverStandInsideEachOtherAfterwards) {
    EXPECT_LT(DeepestOverlapOfAMinute(true), 0.02f);
}

}  // namespace
}  // namespace mf::test
