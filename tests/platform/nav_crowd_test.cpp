// Agents of one crowd: pushed apart along the ground and kept on it, never shoving a lifted one,
// kept out of obstacles, and a walker held back for good gives its destination up.
#include "platform/nav_crowd.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/nav_agent.h"
#include "platform/nav_mesh.h"
#include "platform/nav_obstacle.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace mf {
namespace {

constexpr float kDt = 1.0f / 50;

float Apart(const SceneObject& a, const SceneObject& b) {
    return std::hypot(a.Position().x - b.Position().x, a.Position().z - b.Position().z);
}

class NavCrowdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One tile of side 2 round the origin.
        ASSERT_TRUE(mesh.Build(std::vector<NavGroundPiece>{{{0, 0, 0}, {1, 0, 1}}}));
        scene.Provide(&mesh);
        crowd.AttachTo(scene);
    }
    NavAgent& Agent(Vector3 at, float radius = 0.3f) {
        SceneObject& object = scene.CreateObject("agent");
        object.SetPosition(at);
        NavAgent& agent = object.AddComponent<NavAgent>();
        agent.SetRadius(radius);
        agent.speed = 1;
        return agent;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) scene.Frame(kDt);
    }

    NavMesh mesh;
    NavCrowd crowd;  // outlives the scene, as in the game's world
    Scene scene;
};

TEST_F(NavCrowdTest, AgentsOnOneSpotPartToTheirRadiiAndStayOnTheSurface) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 5; ++i) agents.push_back(&Agent({0.7f, 0, 0.7f}));  // near a corner
    Run(0.5f);
    EXPECT_EQ(crowd.Size(), 5u);
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(mesh.IsOnMesh(agents[i]->Object().Position()));
        for (size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GE(Apart(agents[i]->Object(), agents[j]->Object()), 0.6f - 0.02f) << i << " and " << j;
    }
}

// Many more agents than fit in one neighbourhood, of every size, some dropped on one spot and
// some scattered either side of the origin: every pair ends up apart, however far each was shoved.
TEST_F(NavCrowdTest, AHeapOfAgentsOfMixedSizesAllEndUpApart) {
    ASSERT_TRUE(mesh.Build(std::vector<NavGroundPiece>{{{0, 0, 0}, {3, 0, 3}}}));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        const float r = 0.06f + 0.01f * static_cast<float>(i % 9);
        const Vector3 at =
            i % 4 == 0 ? Vector3{-0.4f, 0, 0.3f} : Vector3{-2.5f + 0.13f * static_cast<float>(i), 0, 1.5f - 0.07f * i};
        agents.push_back(&Agent(at, r));
    }
    Run(3);
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(mesh.IsOnMesh(agents[i]->Object().Position())) << i;
        for (size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GE(Apart(agents[i]->Object(), agents[j]->Object()),
                      agents[i]->Radius() + agents[j]->Radius() - 0.02f)
                << i << " and " << j;
    }
}

TEST_F(NavCrowdTest, ALiftedAgentPassesOverTheOthersWithoutShovingThem) {
    NavAgent& standing = Agent({0, 0, 0});
    NavAgent& lifted = Agent({1, 0, 1});
    Run(0.1f);
    lifted.Object().SetPosition({0.1f, 0.3f, 0});  // picked up and held above the first
    Run(0.5f);
    EXPECT_LT(Vector3::Distance(standing.Object().Position(), {0, 0, 0}), 0.02f);
    EXPECT_LT(Vector3::Distance(lifted.Object().Position(), {0.1f, 0.3f, 0}), 1e-4f);
}

TEST_F(NavCrowdTest, ObstaclesPushAgentsOutAndStayPut) {
    SceneObject& crate = scene.CreateObject("crate");
    crate.AddComponent<NavObstacle>().radius = 0.2f;
    NavAgent& agent = Agent({0.1f, 0, 0});
    Run(0.2f);
    EXPECT_NEAR(Apart(agent.Object(), crate), 0.5f, 0.02f);
    EXPECT_EQ(crate.Position(), Vector3::Zero());
}

TEST_F(NavCrowdTest, AStretchedObstacleKeepsAgentsOffTheWholeStripButNotPastItsEnd) {
    SceneObject& crate = scene.CreateObject("crate");
    crate.SetPosition({0, 0, 0.4f});
    NavObstacle& obstacle = crate.AddComponent<NavObstacle>();
    obstacle.radius = 0.2f;
    obstacle.stretch = {0, 0.5f, -0.4f};  // its height plays no part
    NavAgent& beside = Agent({0.1f, 0, 0.2f});
    NavAgent& past = Agent({0, 0, -0.6f});
    Run(0.2f);
    // Pushed straight out sideways from the strip's middle, not away from the crate.
    EXPECT_NEAR(beside.Object().Position().x, 0.5f, 0.02f);
    EXPECT_NEAR(beside.Object().Position().z, 0.2f, 0.02f);
    EXPECT_LT(Vector3::Distance(past.Object().Position(), {0, 0, -0.6f}), 0.02f) << "clear of the strip's end";
    EXPECT_EQ(crate.Position(), Vector3(0, 0, 0.4f));
}

TEST_F(NavCrowdTest, AWalkerHeldBackForGoodGivesItsDestinationUpAndStops) {
    SceneObject& sitter = scene.CreateObject("post");
    sitter.SetPosition({0.5f, 0, 0});
    sitter.AddComponent<NavObstacle>().radius = 0.3f;
    NavAgent& walker = Agent({-0.5f, 0, 0});
    Run(0.1f);
    ASSERT_TRUE(walker.SetDestination({0.5f, 0, 0}));  // where the sitter sits
    Run(NavAgent::kGiveUpSeconds + 2);
    EXPECT_FALSE(walker.HasPath());
    EXPECT_LT(Vector3::Distance(walker.Destination(), walker.Object().Position()), 1e-4f)
        << "it stands at its destination, so a wanderer sees it arrived";
    EXPECT_GE(Apart(walker.Object(), sitter), 0.6f - 0.02f);
}

// Every pair tried in every pass, first with first, then every post with every agent: where the
// crowd must leave everyone, to the bit, on ground wide enough that no one is pushed off it.
void PushEveryPairEveryPass(std::vector<Vector3>& at, const std::vector<float>& radii,
                            const std::vector<Vector3>& posts, float postRadius) {
    for (int pass = 0; pass < NavCrowd::kPasses; ++pass) {
        bool pushed = false;
        for (size_t i = 0; i < at.size(); ++i) {
            for (size_t j = i + 1; j < at.size(); ++j) {
                const float apart = radii[i] + radii[j];
                Vector3 between = at[j] - at[i];
                between.y = 0;
                const float distance = between.Magnitude();
                if (distance >= apart) continue;
                const Vector3 half = between / distance * ((apart - distance) * 0.5f);
                at[i] = at[i] - half;
                at[j] = at[j] + half;
                pushed = true;
            }
        }
        for (const Vector3 post : posts) {
            for (size_t i = 0; i < at.size(); ++i) {
                const float apart = postRadius + radii[i];
                Vector3 away = at[i] - post;
                away.y = 0;
                const float distance = away.Magnitude();
                if (distance >= apart) continue;
                at[i] = at[i] + away / distance * (apart - distance);
                pushed = true;
            }
        }
        if (!pushed) return;
    }
}

// A heap of agents of mixed sizes round a few posts, frame after frame, with some of them carried a
// little or a long way off between frames, and a post taken away, others put up and one carried
// into the heap on the way: however the crowd narrows down whom to try, it ends each frame exactly
// where trying everyone every pass does.
TEST_F(NavCrowdTest, TheCrowdEndsEveryFrameWhereTryingEveryPairDoes) {
    ASSERT_TRUE(mesh.Build(std::vector<NavGroundPiece>{{{0, 0, 0}, {10, 0, 10}}}));
    Random random(3);
    std::vector<Vector3> posts;
    std::vector<NavObstacle*> obstacles;
    constexpr float kPostRadius = 0.25f;
    const auto putUp = [&](Vector3 post) {
        SceneObject& object = scene.CreateObject("post");
        object.SetPosition(post);
        NavObstacle& obstacle = object.AddComponent<NavObstacle>();
        obstacle.radius = kPostRadius;
        crowd.Add(obstacle);
        posts.push_back(post);
        obstacles.push_back(&obstacle);
    };
    for (const Vector3 post : {Vector3{0.5f, 0, 0.5f}, Vector3{-1, 0, 0}, Vector3{0, 0, -1.5f}}) putUp(post);
    std::vector<NavAgent*> agents;
    std::vector<Vector3> expected;
    std::vector<float> radii;
    for (int i = 0; i < 40; ++i) {
        expected.push_back({random.Range(-2.0f, 2.0f), 0, random.Range(-2.0f, 2.0f)});
        radii.push_back(random.Range(0.05f, 0.5f));
        agents.push_back(&Agent(expected.back(), radii.back()));
        crowd.Join(*agents.back());
    }
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 14) {
            crowd.Remove(*obstacles[0]);
            posts.erase(posts.begin());
            obstacles.erase(obstacles.begin());
        }
        if (frame == 22) putUp({1.2f, 0, -0.4f});
        if (frame == 23) putUp({-0.3f, 0, 1.1f});
        if (frame == 30) {
            posts[1] = {0.9f, 0, 0.6f};
            obstacles[1]->Object().SetPosition(posts[1]);
        }
        for (size_t i = random.Next() % 3; i < agents.size(); i += 3) {
            const float step = frame % 4 == 0 ? 1.5f : 0.05f;
            expected[i] += {random.Range(-step, step), 0, random.Range(-step, step)};
            agents[i]->Object().SetPosition(expected[i]);
        }
        crowd.KeepApart();
        PushEveryPairEveryPass(expected, radii, posts, kPostRadius);
        for (size_t i = 0; i < agents.size(); ++i) {
            const Vector3 at = agents[i]->Object().Position();
            ASSERT_EQ(std::bit_cast<std::uint32_t>(at.x), std::bit_cast<std::uint32_t>(expected[i].x))
                << "frame " << frame << ", agent " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(at.z), std::bit_cast<std::uint32_t>(expected[i].z))
                << "frame " << frame << ", agent " << i;
        }
    }
}

TEST_F(NavCrowdTest, AnAgentWithoutARadiusOrDisabledIsNoPartOfTheCrowd) {
    NavAgent& ghost = Agent({0, 0, 0}, 0);
    NavAgent& other = Agent({0, 0, 0});
    Run(0.1f);
    EXPECT_EQ(crowd.Size(), 1u);
    other.SetEnabled(false);
    EXPECT_EQ(crowd.Size(), 0u);
    EXPECT_LT(Apart(ghost.Object(), other.Object()), 1e-4f);
}

// Switched off and on again (a held animal put down), an agent joins its crowd again at its next
// step and is pushed apart from its neighbour.
TEST_F(NavCrowdTest, AnAgentSwitchedOffAndOnRejoinsItsCrowd) {
    NavAgent& resting = Agent({0, 0, 0});
    NavAgent& other = Agent({0.8f, 0, 0});
    Run(0.5f);
    resting.SetEnabled(false);
    resting.Object().SetPosition(other.Object().Position());
    resting.SetEnabled(true);
    Run(0.5f);
    EXPECT_EQ(crowd.Size(), 2u);
    EXPECT_GE(Apart(resting.Object(), other.Object()), 0.6f - 0.02f);
}

// Stops its agent and sends it somewhere on set frames from its own every-frame step, which runs
// before or after the agent's by its execution order.
class Sender final : public Component {
public:
    Sender(NavAgent& agent, int order) : agent_(agent), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    std::vector<std::pair<long, Vector3>> sends;
    std::vector<long> stops;

protected:
    void OnEveryFrame() override {
        for (const long frame : stops)
            if (Time().FrameCount() == frame) agent_.ResetPath();
        for (const auto& [frame, to] : sends)
            if (Time().FrameCount() == frame) agent_.SetDestination(to);
    }

private:
    NavAgent& agent_;
    int order_;
};

// One agent alone on the tile, sent about by a sender, with or without a crowd: alone, the crowd
// never pushes it, so the two must walk alike.
struct LoneWalker {
    LoneWalker(bool inACrowd, int senderOrder) {
        EXPECT_TRUE(mesh.Build(std::vector<NavGroundPiece>{{{0, 0, 0}, {1, 0, 1}}}));
        scene.Provide(&mesh);
        if (inACrowd) crowd.AttachTo(scene);
        SceneObject& object = scene.CreateObject("agent");
        object.SetPosition({-0.6f, 0, -0.6f});
        agent = &object.AddComponent<NavAgent>();
        agent->SetRadius(0.3f);
        agent->stoppingDistance = 0.1f;
        sender = &scene.CreateObject("sender").AddComponent<Sender>(*agent, senderOrder);
    }
    NavMesh mesh;
    NavCrowd crowd;
    Scene scene;
    NavAgent* agent = nullptr;
    Sender* sender = nullptr;
};

// An agent at rest in a crowd is left out of the frame's steps until it is sent somewhere: sent by a
// step that runs before its own, after it, or from a routine, it must set off on the same frame and
// walk to the bit as one that never rests.
TEST(NavCrowdRest, ARestingAgentSetsOffOnTheFrameItIsSentWhoeverSendsIt) {
    const std::vector<std::pair<long, Vector3>> sends = {
        {3, {0.6f, 0, 0.5f}}, {60, {-0.5f, 0, 0.6f}}, {61, {0.2f, 0, -0.7f}}, {200, {0.7f, 0, 0.7f}}};
    const std::vector<long> stops = {50, 110, 180};
    for (const int order : {-1, 0, 1}) {
        LoneWalker crowded(true, order), alone(false, order);
        crowded.sender->sends = alone.sender->sends = sends;
        crowded.sender->stops = alone.sender->stops = stops;
        for (int frame = 0; frame < 300; ++frame) {
            crowded.scene.Frame(kDt);
            alone.scene.Frame(kDt);
            if (frame == 120) {
                // From a routine, after every frame step.
                for (LoneWalker* w : {&crowded, &alone})
                    w->sender->StartRoutine([](NavAgent& a) -> Routine {
                        a.SetDestination({-0.7f, 0, -0.1f});
                        co_return;
                    }(*w->agent));
            }
            const Vector3 a = crowded.agent->Object().Position(), b = alone.agent->Object().Position();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "sender order " << order << ", frame " << frame;
            const Quaternion qa = crowded.agent->Object().Rotation(), qb = alone.agent->Object().Rotation();
            ASSERT_EQ(std::memcmp(&qa, &qb, sizeof qa), 0) << "sender order " << order << ", frame " << frame;
        }
        EXPECT_EQ(crowded.crowd.Size(), 1u);
        EXPECT_LT(Vector3::Distance(crowded.agent->Object().Position(), {0.7f, 0, 0.7f}), 0.2f);
    }
}

}  // namespace
}  // namespace mf
