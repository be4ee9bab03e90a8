#include "platform/nav_crowd_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/random.h"

namespace mf {
namespace {

bool Touch(Vector3 a, Vector3 b, float apart) { return std::hypot(b.x - a.x, b.z - a.z) < apart; }

// However the agents move, each no further than the slack along either axis, every pair that comes
// to touch is among the grid's pairs: a crowd of mixed sizes, some heaped, some far out, moved
// towards each other and apart by up to the whole slack.
TEST(NavCrowdGrid, EveryPairThatCanComeToTouchIsAmongThePairs) {
    Random random(5);
    for (int round = 0; round < 40; ++round) {
        const int count = 2 + round * 3;
        const float spread = 0.5f + static_cast<float>(round % 5) * 2, centre = round % 3 == 0 ? 400.0f : 0.0f;
        std::vector<Vector3> at;
        std::vector<float> radii;
        for (int i = 0; i < count; ++i) {
            at.push_back({centre + random.Range(-spread, spread), 0, centre + random.Range(-spread, spread)});
            radii.push_back(random.Range(0.05f, 0.6f));
        }
        const float reach = 2 * *std::max_element(radii.begin(), radii.end());
        NavCrowdGrid grid;
        grid.Build(at, radii, reach);
        ASSERT_FALSE(grid.EveryoneNear());
        std::vector<Vector3> moved = at;
        for (int i = 0; i < count; ++i) {
            const float slack = grid.Slack();
            const float ends[] = {-slack, slack, random.Range(-slack, slack)};
            Vector3& p = moved[i];
            p.x += ends[random.Next() % 3], p.z += ends[random.Next() % 3];
            // As far as the grid still holds: the rounding of a move of the whole slack can go a hair past it.
            while (!grid.StillHolds(i, p)) p = {std::nextafter(p.x, at[i].x), 0, std::nextafter(p.z, at[i].z)};
        }
        for (int i = 0; i < count; ++i) {
            for (int j = i + 1; j < count; ++j) {
                if (!Touch(moved[i], moved[j], radii[i] + radii[j])) continue;
                const NavCrowdGrid::Pair pair{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)};
                EXPECT_TRUE(std::binary_search(grid.Pairs().begin(), grid.Pairs().end(), pair))
                    << "round " << round << ": " << i << " and " << j;
            }
        }
    }
}

}  // namespace
}  // namespace mf
