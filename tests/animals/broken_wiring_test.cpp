// A farm wired without a part its set-up guarantees says so, naming the part, instead of quietly
// skipping the work: a Debug or sanitizer build stops there, any other build logs the line and
// carries on without the work.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animals/animals_fixture.h"
#include "platform/wiring_check.h"

namespace mf::test {
namespace {

struct BrokenWiring {
    const char* name;
    std::function<void(TestFarmOptions&)> breakIt;
    const char* missing;  // what the log line names
};
void PrintTo(const BrokenWiring& c, std::ostream* os) { *os << c.name; }

class BrokenWiringTest : public AnimalsFixture, public ::testing::WithParamInterface<BrokenWiring> {
protected:
    static TestFarmOptions Broken() {
        TestFarmOptions options = AnimalTiles();
        GetParam().breakIt(options);
        return options;
    }
    BrokenWiringTest() : AnimalsFixture(CalmAnimals(), Broken()) {}

    // Asks for the work each broken part is needed for: a box on the farm, and an animal that is
    // dragged and then farms.
    void AskForTheWork() {
        if (farm().tileManager) farm().tileManager->SpawnBox(1);
        if (farm().mergeManager) {
            MergeAnimal& animal = SpawnGrown(0, {0, 0, 0});
            Grab(animal);
            DragTo(fingerAt_ + Vector2{40, 0});
            Release();
            RunSeconds(3.5f);
        }
    }
};

TEST_P(BrokenWiringTest, NamesTheMissingPart) {
    const std::string line = std::string("wiring: missing ") + GetParam().missing;
    if (WiringMistakesStop()) {
        EXPECT_DEATH(AskForTheWork(), line);
    } else {
        AskForTheWork();
        EXPECT_TRUE(log().Contains(line)) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LeftOut, BrokenWiringTest,
    ::testing::Values(BrokenWiring{"DragPlaneLayer", [](TestFarmOptions& o) { o.masks.animalPlane = {}; },
                                   "drag plane's layer in the input manager"},
                      BrokenWiring{"InputManager", [](TestFarmOptions& o) { o.managers.input = false; },
                                   "input manager, for the spot search's obstacles"},
                      BrokenWiring{"MergeManager", [](TestFarmOptions& o) { o.managers.roster = false; },
                                   "merge manager, for the spot search"},
                      BrokenWiring{"Inventory", [](TestFarmOptions& o) { o.managers.inventory = false; },
                                   "inventory manager, for an animal's reward"},
                      BrokenWiring{"Haptics", [](TestFarmOptions& o) { o.managers.haptics = false; },
                                   "vibration manager, for an animal's haptics"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace mf::test
