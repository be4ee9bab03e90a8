#include "platform/nav_crowd_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/random.h"

namespace mf {
namespace {

bool Touch(Vector3 a, Vector3 b, float apart) { return std::hypot(b.x - a.x, b.z - a.z) < apart; }

// A round's crowd of mixed sizes, some heaped, some far out, on a grid built for it. In every other
// round a third of the agents then walk off anywhere and are filed again there on their own. Then
// each agent moves from where it was filed towards the others or away, by up to its whole slack.
struct MovedCrowd {
    float spread, centre;
    std::vector<Vector3> at, moved;
    std::vector<float> radii;
    NavCrowdGrid grid;

    MovedCrowd(Random& random, int round)
        : spread(0.5f + static_cast<float>(round % 5) * 2), centre(round % 3 == 0 ? 400.0f : 0.0f) {
        const int count = 2 + round * 3;
        for (int i = 0; i < count; ++i) {
            at.push_back(Anywhere(random));
            radii.push_back(random.Range(0.05f, 0.6f));
        }
        grid.Build(at, radii, 2 * *std::max_element(radii.begin(), radii.end()));
        for (int i = 0; round % 2 == 1 && i < count; i += 3) {
            at[i] = Anywhere(random);
            grid.Refile(i, at[i]);
        }
        moved = at;
        for (int i = 0; i < count; ++i) {
            const float slack = grid.SlackOf(i);
            const float ends[] = {-slack, slack, random.Range(-slack, slack)};
            Vector3& p = moved[i];
            p.x += ends[random.Next() % 3], p.z += ends[random.Next() % 3];
            // As far as the grid still holds: the rounding of a move of the whole slack can go a hair past it.
            while (!grid.StillHolds(i, p)) p = {std::nextafter(p.x, at[i].x), 0, std::nextafter(p.z, at[i].z)};
        }
    }
    Vector3 Anywhere(Random& random) const {
        return {centre + random.Range(-spread, spread), 0, centre + random.Range(-spread, spread)};
    }
    int Count() const { return static_cast<int>(at.size()); }
};

// However the agents move, each no further than the slack along either axis, every pair that comes
// to touch is among the grid's pairs.
TEST(NavCrowdGrid, EveryPairThatCanComeToTouchIsAmongThePairs) {
    Random random(5);
    for (int round = 0; round < 40; ++round) {
        const MovedCrowd crowd(random, round);
        ASSERT_FALSE(crowd.grid.EveryoneNear());
        const int count = crowd.Count();
        const std::vector<Vector3>& moved = crowd.moved;
        const std::vector<float>& radii = crowd.radii;
        const NavCrowdGrid& grid = crowd.grid;
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(std::is_sorted(grid.Later(i).begin(), grid.Later(i).end()));
            for (int j = i + 1; j < count; ++j) {
                if (!Touch(moved[i], moved[j], radii[i] + radii[j])) continue;
                const std::vector<std::uint32_t>& later = grid.Later(i);
                EXPECT_TRUE(std::binary_search(later.begin(), later.end(), static_cast<std::uint32_t>(j)))
                    << "round " << round << ": " << i << " and " << j;
            }
        }
    }
}

float DistanceToSpine(Vector3 p, Vector3 from, Vector3 to) {
    const float ax = to.x - from.x, az = to.z - from.z, length2 = ax * ax + az * az;
    const float t = length2 > 0 ? std::clamp(((p.x - from.x) * ax + (p.z - from.z) * az) / length2, 0.0f, 1.0f) : 0;
    return std::hypot(p.x - (from.x + ax * t), p.z - (from.z + az * t));
}

// Likewise for obstacles: every agent that comes within the obstacle's radius and its own of the
// spine is among the agents along it, and is said to come near it when asked on its own, for spines
// long and short, lying any way, far out or not.
TEST(NavCrowdGrid, EveryAgentThatCanComeNearASpineIsAlongIt) {
    Random random(9);
    for (int round = 0; round < 40; ++round) {
        const MovedCrowd crowd(random, round);
        ASSERT_FALSE(crowd.grid.EveryoneNear());
        const int count = crowd.Count();
        const std::vector<Vector3>& moved = crowd.moved;
        const std::vector<float>& radii = crowd.radii;
        const NavCrowdGrid& grid = crowd.grid;
        const float spread = crowd.spread, centre = crowd.centre;
        for (int spine = 0; spine < 8; ++spine) {
            const Vector3 from{centre + random.Range(-spread, spread), 0, centre + random.Range(-spread, spread)};
            const float length = spine % 2 == 0 ? 0 : random.Range(0.1f, 3.0f), angle = random.Range(0.0f, 6.3f);
            const Vector3 to{from.x + length * std::cos(angle), 0, from.z + length * std::sin(angle)};
            const float radius = random.Range(0.1f, 1.0f);
            std::vector<std::size_t> along;
            EXPECT_TRUE(grid.AlongSpine(from, to, radius, along));
            EXPECT_TRUE(std::is_sorted(along.begin(), along.end()));
            for (int i = 0; i < count; ++i) {
                if (!(DistanceToSpine(moved[i], from, to) < radius + radii[i])) continue;
                EXPECT_TRUE(std::binary_search(along.begin(), along.end(), static_cast<std::size_t>(i)))
                    << "round " << round << ", spine " << spine << ": " << i;
                EXPECT_TRUE(grid.MayComeNear(i, radius, grid.BoundsOfSpine(from, to, radius)))
                    << "round " << round << ", spine " << spine << ": " << i;
            }
        }
    }
}

}  // namespace
}  // namespace mf
