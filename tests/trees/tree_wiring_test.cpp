// A plucked tree carried on a farm whose input manager lost the carry plane's layer says so, instead
// of the tree quietly staying where it was plucked.
#include <gtest/gtest.h>

#include "platform/wiring_check.h"
#include "trees_farm.h"

namespace mf::test {
namespace {

class TreeWiringTest : public TreesFarmTest {
protected:
    void CarryAPluckedTree() {
        TreeStretch& tree = Tree();
        const Vector2 at = PullUntilPlucked(tree);
        CarryTo(at, at + Vector2{0, -120});
    }
};

TEST_F(TreeWiringTest, AMissingCarryPlaneLayerIsNamed) {
    farm().input->planeMask = {};
    const std::string line = "wiring: missing tree carry plane's layer in the input manager";
    if (WiringMistakesStop()) {
        EXPECT_DEATH(CarryAPluckedTree(), line);
    } else {
        CarryAPluckedTree();
        EXPECT_TRUE(log().Contains(line));
    }
}

}  // namespace
}  // namespace mf::test
