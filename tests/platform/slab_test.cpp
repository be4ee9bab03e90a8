#include "platform/slab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/scene.h"

namespace mf {
namespace {

struct Taken {
    unsigned char* slot;
    size_t size;
    unsigned char mark;
};

void Fill(const Taken& t) { std::memset(t.slot, t.mark, t.size); }

bool StillHolds(const Taken& t) {
    for (size_t i = 0; i < t.size; ++i)
        if (t.slot[i] != t.mark) return false;
    return true;
}

// Slots of every kind of size, taken, given back and taken again in a mix, each filled to its last
// byte: none may overlap another, and each keeps the heap's alignment.
TEST(Slab, SlotsOfMixedSizesNeverOverlap) {
    const size_t sizes[] = {1, 15, 16, 17, 24, 63, 64, 65, 96, 296, 1000, 4095, 4096, 4097, 9000};
    std::vector<Taken> held;
    unsigned char mark = 1;
    auto take = [&](size_t size) {
        Taken t{static_cast<unsigned char*>(TakeSlot(size)), size, mark++};
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t.slot) % 16, 0u) << "size " << size;
        Fill(t);
        held.push_back(t);
    };
    for (int round = 0; round < 40; ++round)
        for (const size_t size : sizes) take(size);
    // Every third one back, then as many again: the returned slots are handed out among new ones.
    std::vector<Taken> kept;
    for (size_t i = 0; i < held.size(); ++i) {
        if (i % 3 == 0)
            GiveSlot(held[i].slot, held[i].size);
        else
            kept.push_back(held[i]);
    }
    held = std::move(kept);
    for (int round = 0; round < 14; ++round)
        for (const size_t size : sizes) take(size);
    for (const Taken& t : held) EXPECT_TRUE(StillHolds(t)) << "a slot of " << t.size << " bytes was written over";
    for (const Taken& t : held) GiveSlot(t.slot, t.size);
}

struct Mark : Component {};

// A freed object's slot is the next one handed out for its size, so a new object often lives at
// the very address of one that handles still point at: those handles must still read as empty.
TEST(Slab, AHandleToAFreedObjectStaysEmptyWhenANewOneTakesItsPlace) {
    Scene scene;
    SceneObject& old = scene.CreateObject("old");
    Mark& oldMark = old.AddComponent<Mark>();
    const Handle<SceneObject> oldObject(&old);
    const Handle<Mark> oldComponent(&oldMark);
    const void* oldObjectAt = &old;
    const void* oldMarkAt = &oldMark;
    scene.Destroy(&old);
    scene.Frame(0.1f);

    SceneObject& fresh = scene.CreateObject("fresh");
    Mark& freshMark = fresh.AddComponent<Mark>();
    ASSERT_EQ(static_cast<const void*>(&fresh), oldObjectAt);
    ASSERT_EQ(static_cast<const void*>(&freshMark), oldMarkAt);
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldComponent);
    EXPECT_FALSE(oldObject == &fresh);
    EXPECT_TRUE(Handle<SceneObject>(&fresh));
    EXPECT_EQ(fresh.GetComponent<Mark>(), &freshMark);
}

}  // namespace
}  // namespace mf
