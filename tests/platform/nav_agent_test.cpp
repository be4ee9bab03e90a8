/*
 * Walks a navigation agent over a small L-shaped ground with an island and checks its position,
 * speed, facing and path state on the way. The fixture builds the mesh, provides it to a scene and
 * puts one agent at the origin; a test then sets a destination, steps the scene by a fixed frame
 * time and reads the results. Path calls such as SetDestination and ResetPath must show their
 * effect before the next frame, while walking and picking up a newly built mesh take a frame. The
 * last test makes its own scene because it must start without a mesh.
 */
#include "platform/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene.h"

namespace mf {
namespace {

constexpr float kDt = 1.0f / 50;

// Square tiles of side 2 centred on (2·column, 0, 2·row), laid out on a grid.
NavGroundPiece GroundTile(int column, int row) { return {{2.0f * column, 0, 2.0f * row}, {1, 0, 1}}; }

// An L of three tiles, (0,0) (1,0) (1,1), and an island tile at (4,0).
std::vector<NavGroundPiece> FarmWithAnIsland() {
    // The L covers x from -1 to 3 for z up to 1, and x from 1 to 3 beyond that, so its inner
    // corner is at (1, 1). The island spans x from 7 to 9, leaving a gap 4 wide that tiles (2,0)
    // and (3,0) would fill.
    return {GroundTile(0, 0), GroundTile(1, 0), GroundTile(1, 1), GroundTile(4, 0)};
}

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests can use animal and
        // agent without null checks.
        ASSERT_TRUE(mesh.Build(FarmWithAnIsland()));
        scene.Provide(&mesh);
        animal = &scene.CreateObject("animal");
        animal->SetPosition({0, 0, 0});
        agent = &animal->AddComponent<NavAgent>();
        agent->speed = 1.5f;
        agent->acceleration = 6;
        scene.Frame(kDt);  // the agent's first frame
    }

    // Runs frames until the agent has stood still for a few frames or the time is up.
    void WalkUntilSettled(float maxSeconds = 20) {
        // The still frames must be consecutive, since a move resets the count. An agent that needs
        // five frames or more to set off would be taken for settled. Running out of time is not
        // reported here, so callers check the final position themselves.
        int stillFrames = 0;
        for (float t = 0; t < maxSeconds && stillFrames < 5; t += kDt) {
            const Vector3 before = animal->Position();
            scene.Frame(kDt);
            stillFrames = Vector3::Distance(before, animal->Position()) < 1e-6f ? stillFrames + 1 : 0;
        }
    }

    Scene scene;
    NavMesh mesh;
    SceneObject* animal = nullptr;
    NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, WalksToTheDestinationAndHaltsAtTheStoppingDistance) {
    struct Case {
        Vector3 destination;
        float stoppingDistance;
    };
    const Case cases[] = {
        {{0.5f, 0, 0.5f}, 0},     // a step on its own tile
        {{2.5f, 0, 0}, 0.3f},     // onto the next tile
        {{2.3f, 0, 2.4f}, 0},     // round the bend of the L
        {{2.0f, 0, 2.0f}, 1.0f},  // round the bend, halting well short
    };
    for (const Case& c : cases) {
        // The cases share one agent, so each has to start from the origin again before its path is
        // planned.
        animal->SetPosition({0, 0, 0});
        agent->stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(agent->SetDestination(c.destination));
        EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
        WalkUntilSettled();
        // Measured to the agent's own destination, which may have been snapped to the surface. In
        // the last case the halt comes 1 before the end, past the inner corner 1.41 away, so the
        // straight distance and the remaining path length agree.
        const float distance = Vector3::Distance(animal->Position(), agent->Destination());
        EXPECT_LE(distance, c.stoppingDistance + 1e-3f) << "towards " << c.destination.x << "," << c.destination.z;
        // This bound only bites with a stopping distance: 0.3 asks for at least 0.25, while 0
        // gives -0.05, which any distance meets.
        EXPECT_GE(distance, c.stoppingDistance - 0.05f) << "walked past the stopping distance";
        EXPECT_NEAR(agent->RemainingDistance(), c.stoppingDistance, 0.02f);
        EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    }
}

TEST_F(NavAgentTest, StaysOnTheSurfaceWhileWalkingRoundABend) {
    ASSERT_TRUE(agent->SetDestination({2.4f, 0, 2.4f}));
    ASSERT_GE(agent->Path().cornerCount, 3) << "the way round the L needs a turn";
    // 400 frames are 8 seconds, ample for about 3.4 of ground at 1.5 per second. The surface is
    // checked after each frame because a cut corner would not show in the final position.
    for (int frame = 0; frame < 400; ++frame) {
        scene.Frame(kDt);
        ASSERT_TRUE(mesh.IsOnMesh(animal->Position())) << "left the surface at frame " << frame;
    }
    EXPECT_LT(Vector3::Distance(animal->Position(), {2.4f, 0, 2.4f}), 1e-3f);
}

TEST_F(NavAgentTest, SpeedRampsUpByTheAccelerationAndNeverExceedsTheTopSpeed) {
    ASSERT_TRUE(agent->SetDestination({2.8f, 0, 0}));
    float previousStep = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const Vector3 before = animal->Position();
        scene.Frame(kDt);
        const Vector3 moved = animal->Position() - before;
        const float step = std::hypot(moved.x, moved.z);
        EXPECT_LE(step, agent->speed * kDt + 1e-5f);
        // With these settings a step may grow by 6 · 0.02 · 0.02 = 0.0024 per frame. The check is
        // one-sided: slowing down may be as abrupt as it likes.
        EXPECT_LE(step - previousStep, agent->acceleration * kDt * kDt + 1e-5f) << "frame " << frame;
        previousStep = step;
    }
    // Top speed takes 1.5 / 6 = 0.25 seconds, about 13 frames. After 40 frames the agent has
    // covered roughly 1 of the 2.8, so it is still far from its halt.
    EXPECT_NEAR(previousStep, agent->speed * kDt, 1e-4f) << "reaches top speed on a long straight";
}

TEST_F(NavAgentTest, TurnsTowardsTheWalkingDirectionNoFasterThanItsAngularSpeed) {
    agent->angularSpeed = 90;
    animal->SetRotation(Quaternion::LookRotation({0, 0, -1}));  // facing away from the walk
    ASSERT_TRUE(agent->SetDestination({2.8f, 0, 0}));
    Quaternion previous = animal->Rotation();
    // At 90 degrees per second a frame turns at most 1.8 degrees, so the quarter turn needs 50 of
    // these 60 frames. The walk is longer than that, so the agent is still under way when its
    // facing is checked.
    for (int frame = 0; frame < 60; ++frame) {
        scene.Frame(kDt);
        EXPECT_LE(Quaternion::Angle(previous, animal->Rotation()), agent->angularSpeed * kDt + 0.01f);
        previous = animal->Rotation();
    }
    EXPECT_LT(Vector3::Angle(animal->Forward(), {1, 0, 0}), 1.0f) << "faces the way it walks";
}

// A walker keeps the facing of its last step: one turned aside by a hand mid-walk, still stepping
// the same way, must turn back rather than take itself to be facing its walk already.
TEST_F(NavAgentTest, AWalkerTurnedAsideMidWalkTurnsBackTowardsItsWalk) {
    agent->angularSpeed = 180;
    agent->acceleration = 0;
    animal->SetRotation(Quaternion::LookRotation({1, 0, 0}));
    ASSERT_TRUE(agent->SetDestination({2.5f, 0, 0}));
    for (int i = 0; i < 10; ++i) scene.Frame(kDt);
    ASSERT_LT(Vector3::Angle(animal->Forward(), {1, 0, 0}), 1.0f);
    animal->SetRotation(Quaternion::LookRotation({0, 0, 1}));
    scene.Frame(kDt);
    // The angle to the walk was 90 just before this frame, so the difference is what one frame
    // turned: 180 · 0.02 = 3.6 degrees. An agent that believed it was already facing its walk
    // would give 0.
    const float turnedBack = 90 - Vector3::Angle(animal->Forward(), {1, 0, 0});
    EXPECT_NEAR(turnedBack, agent->angularSpeed * kDt, 0.1f);
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    EXPECT_LT(Vector3::Angle(animal->Forward(), {1, 0, 0}), 1.0f) << "faces its walk again";
}

TEST_F(NavAgentTest, ADestinationOffTheSurfaceSnapsToTheNearestPointOnIt) {
    const Vector3 offTheEdge{-1.8f, 0, 0.2f};
    ASSERT_TRUE(agent->SetDestination(offTheEdge));
    EXPECT_TRUE(mesh.IsOnMesh(agent->Destination()));
    EXPECT_NEAR(agent->Destination().z, 0.2f, 0.05f);
    // The edge is at x = -1, and the snapped point must lie strictly inside it, not on it.
    EXPECT_GT(agent->Destination().x, -1.0f);
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    WalkUntilSettled();
    EXPECT_LT(Vector3::Distance(animal->Position(), agent->Destination()), 1e-3f);
}

TEST_F(NavAgentTest, ADestinationFarFromTheSurfaceIsRefused) {
    // This point is 8 from the nearest edge, against 0.8 in the snapping test, so the snapping
    // reach lies somewhere between the two.
    EXPECT_FALSE(agent->SetDestination({0, 0, -9}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);
    WalkUntilSettled(1);
    EXPECT_EQ(animal->Position(), Vector3(0, 0, 0));
}

TEST_F(NavAgentTest, ADestinationOnAnotherIslandGivesAPartialPathToTheNearestReachablePoint) {
    const Vector3 island{8, 0, 0};
    NavPath probe;
    // CalculatePath returns false for a partial path yet still fills in the probe, whereas
    // SetDestination below accepts the same target and returns true.
    EXPECT_FALSE(agent->CalculatePath(island, probe));
    EXPECT_EQ(probe.status, NavPathStatus::Partial);
    EXPECT_FALSE(agent->HasPath()) << "probing does not set a course";

    ASSERT_TRUE(agent->SetDestination(island));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
    WalkUntilSettled();
    EXPECT_TRUE(mesh.IsOnMesh(animal->Position()));
    EXPECT_GT(animal->Position().x, 2.5f) << "walked to the island's side of its own ground";
    EXPECT_LT(animal->Position().x, 3.0f);
    // The remaining distance runs to the end of the partial path near x = 3, not to the island, so
    // it reaches 0 although the requested point is still 5 away.
    EXPECT_NEAR(agent->RemainingDistance(), 0, 1e-3f);
}

TEST_F(NavAgentTest, ResetPathStopsTheAgentWhereItIs) {
    ASSERT_TRUE(agent->SetDestination({2.5f, 0, 2.5f}));
    for (int i = 0; i < 20; ++i) scene.Frame(kDt);
    ASSERT_TRUE(agent->HasPath());
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);
    EXPECT_EQ(agent->RemainingDistance(), 0);
    // Taken after the reset and compared exactly, so the agent may not coast on with the speed it
    // had built up.
    const Vector3 where = animal->Position();
    WalkUntilSettled(1);
    EXPECT_EQ(animal->Position(), where);
}

TEST_F(NavAgentTest, AStoppedAgentKeepsItsPathAndGoesOnWhenReleased) {
    ASSERT_TRUE(agent->SetDestination({2.5f, 0, 0}));
    for (int i = 0; i < 10; ++i) scene.Frame(kDt);
    agent->SetStopped(true);
    const Vector3 where = animal->Position();
    for (int i = 0; i < 10; ++i) scene.Frame(kDt);
    EXPECT_EQ(animal->Position(), where);
    EXPECT_TRUE(agent->HasPath());
    // No new destination is given: the kept path alone must carry the agent on.
    agent->SetStopped(false);
    WalkUntilSettled();
    EXPECT_LT(Vector3::Distance(animal->Position(), {2.5f, 0, 0}), 1e-3f);
}

TEST_F(NavAgentTest, AnAgentPutDownAboveTheSurfaceSettlesOntoIt) {
    // Enabled in the air, as a merge's result is spawned at its lifted spot.
    agent->SetEnabled(false);
    animal->SetPosition({2.2f, 0.45f, 0.3f});
    agent->SetEnabled(true);
    // No frame has run since the agent was enabled, so enabling it must itself put the animal
    // down.
    EXPECT_NEAR(animal->Position().y, 0, 0.02f);
    EXPECT_NEAR(animal->Position().x, 2.2f, 0.02f) << "straight down, not sideways";

    // Placed in the air while enabled (a drop), it settles when it next plans a walk.
    animal->SetPosition({2.2f, 0.6f, 0.3f});
    ASSERT_TRUE(agent->SetDestination({2.6f, 0, 0.3f}));
    EXPECT_NEAR(animal->Position().y, 0, 0.02f);
}

TEST_F(NavAgentTest, DisablingTheAgentDropsItsPath) {
    ASSERT_TRUE(agent->SetDestination({2.5f, 0, 0}));
    scene.Frame(kDt);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavAgentTest, ARebuildThatJoinsTheIslandLetsAPartialPathComplete) {
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    ASSERT_EQ(agent->PathStatus(), NavPathStatus::Partial);
    std::vector<NavGroundPiece> joined = FarmWithAnIsland();
    joined.push_back(GroundTile(2, 0));
    joined.push_back(GroundTile(3, 0));
    // The same mesh object is rebuilt in place and not provided again, so the agent has to notice
    // the change by itself. It must also have kept the requested point, since the end of its
    // partial path would leave it near x = 3.
    ASSERT_TRUE(mesh.Build(joined));
    scene.Frame(kDt);
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    WalkUntilSettled();
    EXPECT_LT(Vector3::Distance(animal->Position(), {8, 0, 0}), 1e-3f);
}

TEST(NavAgentWithoutSurface, ARequestWaitsUntilTheSceneHasABuiltMesh) {
    Scene scene;
    NavMesh mesh;
    SceneObject& animal = scene.CreateObject("animal");
    NavAgent& agent = animal.AddComponent<NavAgent>();
    scene.Frame(kDt);

    // True here means the request was accepted, not that a path exists; PathPending tells the two
    // apart.
    EXPECT_TRUE(agent.SetDestination({1.5f, 0, 0}));  // no mesh service at all yet
    EXPECT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    scene.Provide(&mesh);  // provided, but not built
    scene.Frame(kDt);
    EXPECT_TRUE(agent.PathPending());

    ASSERT_TRUE(mesh.Build(std::vector{GroundTile(0, 0), GroundTile(1, 0)}));
    scene.Frame(kDt);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // This agent keeps its default speed, so arriving within these 4 seconds takes an average of
    // at least 0.375 per second.
    for (int i = 0; i < 200; ++i) scene.Frame(kDt);
    EXPECT_LT(Vector3::Distance(animal.Position(), {1.5f, 0, 0}), 1e-3f);
}

}  // namespace
}  // namespace mf
