#include "presentation/chunk_sorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "presentation/chunk_reveal.h"

namespace mf {
namespace {

// A block model of two layers, y = 0 and y = 0.5, with its sorter at the origin facing +z. Each
// layer holds five blocks placed so that every key tells them apart in a different order:
//   x ascending c b d {a e}, z ascending e b a c d, distance ascending b a d e c,
//   angle ascending c (−108°) b (0°) e (45°) a (90°) d (158°).
// a and e share x, so the orders that break an x tie by z show which way they break it.
std::string Names(const std::vector<SceneObject*>& objects) {
    std::string names;
    for (const SceneObject* object : objects) {
        if (!names.empty()) names.append(" ");
        names.append(object->Name());
    }
    return names;
}

struct Spot {
    char name;
    float x, z;
};
constexpr Spot kLayer[] = {{'a', 2, 0}, {'b', 0, -1}, {'c', -3, 1}, {'d', 1, 2.5f}, {'e', 2, -2}};

class ChunkSorterTest : public ::testing::Test {
protected:
    ChunkSorterTest() : model(scene.CreateObject("Model")) {
        // Made in an order no sort would give, so a sort that does nothing shows.
        for (const int layer : {1, 0})
            for (const int i : {3, 0, 4, 2, 1}) {
                const Spot& spot = kLayer[i];
                const char name[] = {spot.name, static_cast<char>('0' + layer), '\0'};
                SceneObject& block = scene.CreateObject(name, &model);
                block.SetLocalPosition({spot.x, 0.5f * static_cast<float>(layer), spot.z});
            }
        sorter = &model.AddComponent<ChunkSorter>();
    }

    std::string ChildOrder() const { return Names(model.Children()); }
    std::string ListOrder() const {
        std::vector<SceneObject*> chunks;
        for (const Handle<SceneObject>& chunk : sorter->childChunks) chunks.push_back(chunk.Get());
        return Names(chunks);
    }
    int ActiveChunks() const {
        int active = 0;
        for (const SceneObject* child : model.Children()) active += child->ActiveSelf();
        return active;
    }

    Scene scene;
    SceneObject& model;
    ChunkSorter* sorter = nullptr;
};

struct OrderCase {
    PosSortOrder order;
    const char* sequence;
};

const OrderCase kOrders[] = {
    {PosSortOrder::FromBot, "c0 b0 d0 e0 a0 c1 b1 d1 e1 a1"},
    {PosSortOrder::FromTop, "c1 b1 d1 e1 a1 c0 b0 d0 e0 a0"},
    {PosSortOrder::ExpandingCircleFromBot, "b1 a1 d1 e1 c1 b0 a0 d0 e0 c0"},
    {PosSortOrder::ExpandingCircleFromTop, "b0 a0 d0 e0 c0 b1 a1 d1 e1 c1"},
    {PosSortOrder::ShrinkingCircleFromTop, "c1 e1 d1 a1 b1 c0 e0 d0 a0 b0"},
    {PosSortOrder::ShrinkingCircleFromBot, "c0 e0 d0 a0 b0 c1 e1 d1 a1 b1"},
    {PosSortOrder::FrontToBackInLine, "e0 b0 a0 c0 d0 e1 b1 a1 c1 d1"},
    {PosSortOrder::BackToFrontInLine, "d0 c0 a0 b0 e0 d1 c1 a1 b1 e1"},
    {PosSortOrder::LeftToRightInLine, "c0 b0 d0 a0 e0 c1 b1 d1 a1 e1"},
    {PosSortOrder::RightToLeftInLine, "a0 e0 d0 b0 c0 a1 e1 d1 b1 c1"},
    {PosSortOrder::ClockwiseFill, "c0 b0 e0 a0 d0 c1 b1 e1 a1 d1"},
    {PosSortOrder::CounterClockwiseFill, "d0 a0 e0 b0 c0 d1 a1 e1 b1 c1"},
    {PosSortOrder::ClockwiseFromOuter, "c0 e0 d0 a0 b0 c1 e1 d1 a1 b1"},
};

TEST_F(ChunkSorterTest, EveryOrderRewritesTheChildOrderAndLeavesTheBlocksHidden) {
    for (const OrderCase& c : kOrders) {
        sorter->order = c.order;
        sorter->Recalculate();
        EXPECT_EQ(ChildOrder(), c.sequence) << "order " << static_cast<int>(c.order);
        EXPECT_EQ(ListOrder(), c.sequence) << "order " << static_cast<int>(c.order);
        EXPECT_EQ(ActiveChunks(), 0) << "order " << static_cast<int>(c.order);
        // The next case starts from this one's order, and must not depend on it.
        for (SceneObject* child : model.Children()) child->SetActive(true);
    }
}

TEST_F(ChunkSorterTest, AnglesCountFromTheRootsForwardTurningWithIt) {
    SceneObject& turned = scene.CreateObject("Turned");
    turned.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    const ChunkSorter::TransformComparer comparer(PosSortOrder::ClockwiseFill, Vector3::Zero(), &turned);
    // A quarter turn about up moves the zero from +z to +x: seen from (−1, 0, 0) the centre lies
    // straight ahead; from the front and the back it lies a quarter turn either way.
    EXPECT_NEAR(comparer.AngleOf({-1, 0, 0}), 0, 1e-3);
    EXPECT_NEAR(comparer.AngleOf({0, 0, -1}), 90, 1e-3);
    EXPECT_NEAR(comparer.AngleOf({0, 0, 1}), -90, 1e-3);
    EXPECT_NEAR(comparer.AngleOf(Vector3::Zero()), 0, 1e-6) << "no direction from the centre itself";
}

TEST_F(ChunkSorterTest, CircleOrdersNeverAnswerATieOthersDo) {
    SceneObject& x = scene.CreateObject("x");
    SceneObject& y = scene.CreateObject("y");
    x.SetPosition({1, 0, 0});
    y.SetPosition({0, 0, 1});  // as far out, on the same layer, at another angle
    struct TieCase {
        PosSortOrder order;
        int both;  // what Compare answers either way round
    };
    const TieCase ties[] = {
        {PosSortOrder::ExpandingCircleFromBot, -1}, {PosSortOrder::ExpandingCircleFromTop, -1},
        {PosSortOrder::ShrinkingCircleFromTop, -1}, {PosSortOrder::ShrinkingCircleFromBot, -1},
        {static_cast<PosSortOrder>(13), 0},
    };
    for (const TieCase& tie : ties) {
        const ChunkSorter::TransformComparer comparer(tie.order, Vector3::Zero());
        EXPECT_EQ(comparer.Compare(x, y), tie.both) << static_cast<int>(tie.order);
        EXPECT_EQ(comparer.Compare(y, x), tie.both) << static_cast<int>(tie.order);
    }
    // Blocks standing on one spot tie under every order.
    y.SetPosition(x.Position());
    const ChunkSorter::TransformComparer fromBot(PosSortOrder::FromBot, Vector3::Zero());
    EXPECT_EQ(fromBot.Compare(x, y), 0);
    EXPECT_EQ(fromBot.Compare(y, x), 0);
}

TEST_F(ChunkSorterTest, BlocksTheSameDistanceOutKeepTheirOrderSoASortIsRepeatable) {
    // A ring of four around a centre block: the expanding circle has only the distance to go by.
    SceneObject& ring = scene.CreateObject("Ring");
    for (const char* name : {"n", "w", "centre", "s", "e"}) scene.CreateObject(name, &ring);
    ring.Child(0)->SetLocalPosition({0, 0, 1});
    ring.Child(1)->SetLocalPosition({-1, 0, 0});
    ring.Child(3)->SetLocalPosition({0, 0, -1});
    ring.Child(4)->SetLocalPosition({1, 0, 0});
    ChunkSorter& ringSorter = ring.AddComponent<ChunkSorter>();
    ringSorter.order = PosSortOrder::ExpandingCircleFromTop;
    for (int run = 0; run < 2; ++run) {
        ringSorter.Recalculate();
        EXPECT_EQ(Names(ring.Children()), "centre n w s e");
    }
    // From the outside in, each ring by ascending angle as the clockwise fill goes, the centre last.
    ringSorter.order = PosSortOrder::ClockwiseFromOuter;
    ringSorter.Recalculate();
    EXPECT_EQ(Names(ring.Children()), "w s e n centre");
}

TEST_F(ChunkSorterTest, HideShowAndTheHiddenStart) {
    sorter->Recalculate();
    sorter->toggleView = true;
    sorter->ToggleAll();
    EXPECT_EQ(ActiveChunks(), 10);
    sorter->Hide();
    EXPECT_EQ(ActiveChunks(), 0);
    sorter->ToggleAll();
    EXPECT_EQ(ActiveChunks(), 10);
    sorter->toggleView = false;
    sorter->ToggleAll();
    EXPECT_EQ(ActiveChunks(), 0);

    // Set at start, the flag hides every block once and clears itself.
    sorter->toggleView = true;
    sorter->ToggleAll();
    scene.Frame(1.0f / 60);
    EXPECT_FALSE(sorter->toggleView);
    EXPECT_EQ(ActiveChunks(), 0);
}

TEST_F(ChunkSorterTest, AModelWithoutBlocksSortsToNothing) {
    SceneObject& empty = scene.CreateObject("Empty");
    ChunkSorter& emptySorter = empty.AddComponent<ChunkSorter>();
    emptySorter.Recalculate();
    EXPECT_TRUE(emptySorter.childChunks.empty());
    emptySorter.ToggleAll();
    emptySorter.Hide();
}

TEST_F(ChunkSorterTest, ARevealShowsTheBlocksOneByOneInTheSortedOrder) {
    sorter->order = PosSortOrder::ClockwiseFill;
    sorter->Recalculate();
    sorter->toggleView = true;
    sorter->ToggleAll();
    ChunkReveal& reveal = model.AddComponent<ChunkReveal>();
    reveal.sorter = Handle<ChunkSorter>(sorter);
    reveal.secondsBetweenChunks = 0.1f;
    reveal.popSeconds = 0.25f;
    scene.Frame(0.02f);

    reveal.Reveal();
    ASSERT_TRUE(reveal.IsRevealing());
    std::string shownSoFar;
    std::vector<std::string> steps;
    for (int frame = 0; frame < 100 && reveal.IsRevealing(); ++frame) {
        std::vector<SceneObject*> shown;
        for (const Handle<SceneObject>& chunk : sorter->childChunks)
            if (chunk->ActiveSelf()) shown.push_back(chunk.Get());
        if (Names(shown) != shownSoFar) steps.push_back(shownSoFar = Names(shown));
        scene.Frame(0.02f);
    }
    ASSERT_EQ(steps.size(), 10u) << "one block at a time";
    EXPECT_EQ(steps[0], "c0");
    EXPECT_EQ(steps[2], "c0 b0 e0");
    EXPECT_EQ(steps[9], "c0 b0 e0 a0 d0 c1 b1 e1 a1 d1");
    // Each block pops up to the size it was authored with.
    for (int frame = 0; frame < 20; ++frame) scene.Frame(0.02f);
    for (const SceneObject* child : model.Children()) EXPECT_EQ(child->LocalScale(), Vector3::One()) << child->Name();
}

}  // namespace
}  // namespace mf
