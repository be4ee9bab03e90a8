// Wandering: destinations close by and reachable, walking and idling, and the pause while held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "animals_fixture.h"

namespace mf::test {
namespace {

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

AnimalsTuning WalkingAnimals() { return AnimalsTuning{}; }

// One walk as seen from outside: where the animal stood when it set off, and where it went.
struct Walk {
    Vector3 from;
    Vector3 destination;
    double startedAt = 0;
    double arrivedAt = -1;
};

class WanderingTest : public AnimalsFixture {
protected:
    WanderingTest() : AnimalsFixture(WalkingAnimals()) {}
    explicit WanderingTest(TestFarmOptions options) : AnimalsFixture(WalkingAnimals(), std::move(options)) {}

    // Runs `seconds` and records every walk of `animal` as it starts and ends.
    std::vector<Walk> Watch(MergeAnimal& animal, float seconds) {
        std::vector<Walk> walks;
        AnimalAI& ai = *animal.animalAI;
        AIState last = ai.curState;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            RunFrames(1);
            const double now = scene().Time().Time();
            if (ai.curState == AIState::Walk && last == AIState::Idle)
                walks.push_back({animal.Object().Position(), ai.agent->Destination(), now});
            if (ai.curState == AIState::Idle && last == AIState::Walk && !walks.empty()) walks.back().arrivedAt = now;
            last = ai.curState;
        }
        return walks;
    }
};

TEST_F(WanderingTest, DestinationsLieWithinOneAndAHalfUnitsAtTheFarmsHeightRule) {
    MergeAnimal& animal = SpawnGrown(0, {0, 0, 0});
    for (const Vector3 from : {Vector3{0, 0, 0}, Vector3{2, 0, -1}, Vector3{-1, 0.4f, 1}}) {
        float farthest = 0;
        for (int i = 0; i < 500; ++i) {
            const Vector3 d = animal.animalAI->PickDestination(from);
            farthest = std::max(farthest, Horizontal(d, from));
            EXPECT_FLOAT_EQ(d.y, 2.5f * from.y);
        }
        EXPECT_LE(farthest, 1.5f + 1e-5f);
        EXPECT_GT(farthest, 1.2f);  // the whole disc is used, not a smaller one
    }
}

TEST_F(WanderingTest, AnIdleAnimalIdlesWalksToASpotCloseByArrivesAndIdlesAgain) {
    MergeAnimal& animal = SpawnGrown(0, {0, 0, 0});
    const NavMesh& mesh = world().Navigation();
    const std::vector<Walk> walks = Watch(animal, 14);
    ASSERT_GE(walks.size(), 3u);
    for (size_t i = 0; i < walks.size(); ++i) {
        const Walk& w = walks[i];
        EXPECT_LE(Horizontal(w.destination, w.from), 1.5f + 1e-4f);
        EXPECT_TRUE(mesh.IsOnMesh(w.destination));
        if (w.arrivedAt < 0) continue;  // the last walk may still be under way
        if (i + 1 < walks.size()) {
            const double idle = walks[i + 1].startedAt - w.arrivedAt;
            EXPECT_GE(idle, 1.5 - 1e-6);
            EXPECT_LE(idle, 2.0 + 2.0 / 60);
        }
    }
    EXPECT_GE(animal.animator->CountCalls(AnimatorCall::Kind::SetBool, "Moving"), 2 * walks.size() - 1);
}

// An island ringed by four others across a gap: a spot snapped onto another island has no path, so
// it is replaced, and the animal only ever walks on its own island.
class IslandsTest : public WanderingTest {
protected:
    static TestFarmOptions Islands() {
        return AnimalTiles({{0, 0, 0}, {1.9f, 0, 0}, {-1.9f, 0, 0}, {0, 0, 1.9f}, {0, 0, -1.9f}}, 0.7f);
    }
    IslandsTest() : WanderingTest(Islands()) {}
};

TEST_F(IslandsTest, UnreachableDestinationsAreReplacedUntilOneCanBeReached) {
    MergeAnimal& animal = SpawnGrown(0, {0, 0, 0});
    AnimalAI& ai = *animal.animalAI;
    int replacedPicks = 0;
    std::vector<Walk> walks;
    AIState last = ai.curState;
    for (int i = 0; i < 60 * 60; ++i) {
        RunFrames(1);
        const Vector3 d = ai.agent->Destination();
        const bool onHomeIsland = std::abs(d.x) < 0.75f && std::abs(d.z) < 0.75f;
        if (ai.curState == AIState::Idle && !onHomeIsland) ++replacedPicks;
        if (ai.curState == AIState::Walk && last == AIState::Idle)
            walks.push_back({animal.Object().Position(), d, scene().Time().Time()});
        last = ai.curState;
        const Vector3 p = animal.Object().Position();
        ASSERT_TRUE(std::abs(p.x) < 0.75f && std::abs(p.z) < 0.75f);
    }
    EXPECT_GT(replacedPicks, 0);
    ASSERT_GE(walks.size(), 8u);
    for (const Walk& w : walks) EXPECT_TRUE(std::abs(w.destination.x) < 0.75f && std::abs(w.destination.z) < 0.75f);
}

TEST_F(WanderingTest, AHeldAnimalStopsWalkingAndOnItsReturnIdlesFirst) {
    MergeAnimal& animal = SpawnGrown(0, {0, 0, 0});
    AnimalAI& ai = *animal.animalAI;
    while (ai.curState != AIState::Walk) RunFrames(1);
    RunFrames(10);
    ASSERT_TRUE(ai.agent->HasPath());

    Grab(animal);
    EXPECT_FALSE(ai.IsEnabled());
    EXPECT_FALSE(ai.agent->HasPath());
    const Vector3 heldAt = animal.Object().Position();
    for (int i = 0; i < 30; ++i) {
        FingerMove(fingerAt_);
        RunFrames(1);
    }
    EXPECT_LT(Vector3::Distance(animal.Object().Position(), heldAt), 1e-4f);
    // The model is put back on its body while the wandering rests.
    EXPECT_EQ(ai.rendTransform->LocalPosition(), Vector3::Zero());
    EXPECT_TRUE(animal.animator->GetBool("Moving"));

    Release();
    EXPECT_TRUE(ai.IsEnabled());
    EXPECT_EQ(ai.curState, AIState::Idle);
    // "Moving" keeps its value through the new idle wait, which lasts at least 1.5 s.
    const Vector3 back = animal.Object().Position();
    for (int i = 0; i < 88; ++i) {
        RunFrames(1);
        ASSERT_EQ(ai.curState, AIState::Idle);
        EXPECT_TRUE(animal.animator->GetBool("Moving"));
    }
    EXPECT_EQ(animal.Object().Position(), back);
    RunSeconds(0.6f);
    EXPECT_EQ(ai.curState, AIState::Walk);
}

// Looks, in the routines' own pass of every frame, at whether each animal stands within twice its
// stopping distance of where its agent heads: where a walk ends is decided by that look.
class NearnessWitness final : public Component {
public:
    std::vector<MergeAnimal*> animals;
    std::vector<std::vector<long>> nearFrames;  // per animal, the frames it was seen near

    Routine Look() {
        nearFrames.assign(animals.size(), {});
        for (;;) {
            for (size_t i = 0; i < animals.size(); ++i) {
                const NavAgent& agent = *animals[i]->animalAI->agent;
                const float apart = Vector3::Distance(animals[i]->Object().Position(), agent.Destination());
                if (!(apart > 2 * agent.stoppingDistance)) nearFrames[i].push_back(Time().FrameCount());
            }
            co_await NextFrame{};
        }
    }
};

AnimalsTuning CrowdedAnimals() {
    AnimalsTuning tuning;
    tuning.footprint = 0.3f;
    return tuning;
}

// A crowd on one small tile: walks that arrive, and walks given up where a neighbour stands in the
// way. Each ends on the very frame the animal is first seen near where it heads, and not before.
class CrowdedWanderingTest : public AnimalsFixture {
protected:
    CrowdedWanderingTest() : AnimalsFixture(CrowdedAnimals(), AnimalTiles({Vector3::Zero()}, 1.6f)) {}
};

TEST_F(CrowdedWanderingTest, EveryWalkEndsOnTheFrameTheAnimalIsFirstNearWhereItHeads) {
    NearnessWitness& witness = scene().CreateObject("witness").AddComponent<NearnessWitness>();
    for (int i = 0; i < 9; ++i)
        witness.animals.push_back(
            &farm().PlaceAnimal(0, {0.45f * static_cast<float>(i % 3 - 1), 0, 0.45f * static_cast<float>(i / 3 - 1)}));
    witness.StartRoutine(witness.Look());
    RunSeconds(30);

    int walks = 0;
    for (size_t i = 0; i < witness.animals.size(); ++i) {
        const std::vector<long>& near = witness.nearFrames[i];
        long setOff = -1;
        for (const AnimatorCall& call : witness.animals[i]->animator->Calls()) {
            if (call.kind != AnimatorCall::Kind::SetBool || call.name != AnimalAI::kMovingParameter) continue;
            if (call.value) {
                setOff = call.frame;
                continue;
            }
            if (setOff < 0) continue;
            // The first look after the one that set off is where the walk must end.
            const auto firstNear = std::upper_bound(near.begin(), near.end(), setOff);
            const long expected = call.frame == setOff ? setOff : (firstNear == near.end() ? -1 : *firstNear);
            EXPECT_EQ(call.frame, expected) << "animal " << i << ", walk set off at frame " << setOff;
            ++walks;
            setOff = -1;
        }
        // A walk still under way has not been near since it set off.
        if (setOff >= 0) {
            const auto nearSince = std::upper_bound(near.begin(), near.end(), setOff);
            EXPECT_TRUE(nearSince == near.end()) << "animal " << i << " was near at frame " << *nearSince;
        }
    }
    EXPECT_GE(walks, 60);
}

}  // namespace
}  // namespace mf::test
