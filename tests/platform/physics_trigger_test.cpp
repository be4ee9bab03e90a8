#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_test_scene.h"

namespace mf {
namespace {

using test::PhysicsScene;
using Journal = std::vector<std::string>;

// Writes "listener entered other" and the like into a journal that outlives the scene.
class TriggerRecorder : public Component {
public:
    explicit TriggerRecorder(Journal& journal) : journal_(journal) {}
    std::function<void(Collider&)> onEntered;

    void OnTriggerEntered(Collider& other) override {
        Note("entered", other);
        if (onEntered) onEntered(other);
    }
    void OnTriggerStayed(Collider& other) override { Note("stayed", other); }
    void OnTriggerLeft(Collider& other) override { Note("left", other); }

private:
    void Note(const char* what, Collider& other) {
        journal_.push_back(Object().Name() + " " + what + " " + other.Object().Name());
    }
    Journal& journal_;
};

class Triggers : public PhysicsScene {
protected:
    Triggers() {
        zone = &AddBox("zone", {0, 0, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zoneEar = &zone->Object().AddComponent<TriggerRecorder>(journal);
        ball = &AddSphere("ball", kOutside, 0.25f, 7);  // any layer
        ballEar = &ball->Object().AddComponent<TriggerRecorder>(journal);
    }
    // The journal lines since the last call.
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }
    void MoveBall(Vector3 p) { ball->Object().SetPosition(p); }

    static constexpr Vector3 kOutside{5, 0, 0};
    static constexpr Vector3 kInside{0.5f, 0, 0};

    Journal journal;
    BoxCollider* zone = nullptr;
    SphereCollider* ball = nullptr;
    TriggerRecorder* zoneEar = nullptr;
    TriggerRecorder* ballEar = nullptr;
};

TEST_F(Triggers, EnteredStayedLeftOverFixedStepsReachBothSides) {
    Step();
    EXPECT_TRUE(Take().empty());
    MoveBall(kInside);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "ball entered zone"}));
    Step();
    Step();
    EXPECT_EQ(Take(), (Journal{"zone stayed ball", "ball stayed zone", "zone stayed ball", "ball stayed zone"}));
    MoveBall({1.2f, 0, 0});  // the sphere still grazes the face at x 1
    Step();
    EXPECT_EQ(Take(), (Journal{"zone stayed ball", "ball stayed zone"}));
    MoveBall(kOutside);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone left ball", "ball left zone"}));
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world.ContactCount(), 0);
}

TEST_F(Triggers, OneFixedStepPerOwedStepOfTime) {
    MoveBall(kInside);
    scene.Frame(0.065f);           // three steps owed in one long frame
    EXPECT_EQ(Take().size(), 6u);  // entered, stayed, stayed on both sides
    scene.Frame(0.01f);
    EXPECT_TRUE(Take().empty());
}

// Every way a contact can end while the ball is inside. The zone always hears one "left"; the
// ball's own components hear it only while they are still listening.
struct Ending {
    const char* name;
    std::function<void(Scene&, SphereCollider&, BoxCollider&)> end;
    Journal heard;
};

class ContactEndings : public Triggers, public ::testing::WithParamInterface<int> {};

const std::vector<Ending>& Endings() {
    static const std::vector<Ending> endings = {
        {"ball moves out",
         [](Scene&, SphereCollider& b, BoxCollider&) {
             b.Object().SetPosition({5, 0, 0});
         },
         {"zone left ball", "ball left zone"}},
        {"ball collider disabled",
         [](Scene&, SphereCollider& b, BoxCollider&) { b.SetEnabled(false); },
         {"zone left ball", "ball left zone"}},
        {"ball object deactivated",
         [](Scene&, SphereCollider& b, BoxCollider&) { b.Object().SetActive(false); },
         {"zone left ball"}},
        {"ball destroyed",
         [](Scene& s, SphereCollider& b, BoxCollider&) { s.Destroy(&b.Object()); },
         {"zone left ball"}},
        {"zone disabled",
         [](Scene&, SphereCollider&, BoxCollider& z) { z.SetEnabled(false); },
         {"zone left ball", "ball left zone"}},
        {"zone stops being a trigger",
         [](Scene&, SphereCollider&, BoxCollider& z) { z.isTrigger = false; },
         {"zone left ball", "ball left zone"}},
        {"zone destroyed",
         [](Scene& s, SphereCollider&, BoxCollider& z) { s.Destroy(&z.Object()); },
         {"ball left zone"}},
    };
    return endings;
}

TEST_P(ContactEndings, EndingReportsLeftOnceAndNothingAfterwards) {
    const Ending& ending = Endings()[GetParam()];
    MoveBall(kInside);
    Step();
    Step();
    Take();
    ending.end(scene, *ball, *zone);
    Step();  // the end of a frame frees the destroyed; its disabled moment reports the contact
    Step();
    Step();
    EXPECT_EQ(Take(), ending.heard) << ending.name;
    EXPECT_EQ(world.ContactCount(), 0) << ending.name;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ContactEndings, ::testing::Range(0, 7), [](const auto& testInfo) {
    std::string name = Endings()[testInfo.param].name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

TEST_F(Triggers, DisabledColliderReportsLeftAtOnceAndEntersAgainWhenEnabled) {
    MoveBall(kInside);
    Step();
    Take();
    ball->SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"zone left ball", "ball left zone"}));  // before any further step
    Step();
    EXPECT_TRUE(Take().empty());
    ball->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "ball entered zone"}));
}

TEST_F(Triggers, HandlerDestroyingTheVisitorOnEntryEndsTheContactOnce) {
    // The shredder's way: whatever enters is destroyed at once.
    zoneEar->onEntered = [this](Collider& other) { scene.Destroy(&other.Object()); };
    MoveBall(kInside);
    Step();
    Step();
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "zone left ball"}));
    EXPECT_EQ(world.ContactCount(), 0);
}

TEST_F(Triggers, HandlerDisablingTheVisitorOnEntryTellsTheVisitorNoEntryAfterItsLeft) {
    zoneEar->onEntered = [](Collider& other) { other.SetEnabled(false); };
    MoveBall(kInside);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "zone left ball", "ball left zone"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

// The cheap test of a step reads the bounds as they stood when the step began: a collider that a
// handler moves into the volume is found in the next step, not in the one that moved it.
TEST_F(Triggers, ColliderMovedInByAHandlerEntersTheNextStep) {
    BoxCollider& late = AddBox("late", {0, 8, 0}, {0.5f, 0.5f, 0.5f});
    zoneEar->onEntered = [&](Collider& other) {
        if (&other == ball) late.Object().SetPosition({-0.5f, 0, 0});
    };
    MoveBall(kInside);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "ball entered zone"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"zone stayed ball", "ball stayed zone", "zone entered late"}));
}

TEST_F(Triggers, TwoOverlappingTriggersMakeOneContact) {
    ball->isTrigger = true;
    MoveBall(kInside);
    Step();
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "ball entered zone", "zone stayed ball", "ball stayed zone"}));
    EXPECT_EQ(world.ContactCount(), 1);
}

TEST_F(Triggers, DisabledListenersAndCollidersOnTheSameObjectStaySilent) {
    ballEar->SetEnabled(false);
    zone->Object().AddComponent<SphereCollider>();  // a second shape on the zone's own object
    MoveBall(kInside);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball"}));
}

TEST_F(Triggers, InactiveVisitorNeverEnters) {
    ball->Object().SetActive(false);
    MoveBall(kInside);
    Step();
    EXPECT_TRUE(Take().empty());
    ball->Object().SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "ball entered zone"}));
}

TEST_F(Triggers, TurnedTriggerBoxUsesItsShape) {
    zone->Object().SetRotation(Quaternion::Euler(0, 45, 0));
    MoveBall({1.0f, 0, 1.0f});  // inside the enclosing box, outside the turned one (face at 1)
    Step();
    EXPECT_TRUE(Take().empty());
    MoveBall({1.2f, 0, 0});  // near the corner that now points along x
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered ball", "ball entered zone"}));
}

// The step keeps what it worked out of each box from one step to the next: its bounds less its
// position, its reach, and whether a kept contact's two boxes overlap. Every change a box can go
// through must still be seen in the very next step, whether it brings the box in or takes it out.
struct BoxChange {
    const char* name;
    std::function<void(BoxCollider&)> place;   // before the first steps
    std::function<void(BoxCollider&)> change;  // between two steps
    bool entersThen;                           // else it leaves then
};

// Where the crate stands, against a diamond-shaped zone at the origin.
constexpr Vector3 kAway{9, 0, 0};
constexpr Vector3 kInside{1, 0, 0};
constexpr Vector3 kInTheBoundsCorner{1, 0, 1};  // inside the diamond's bounds, not the diamond
constexpr Vector3 kBeside{0, 0, 2.5f};          // a bar from here along z reaches in

class KeptBoxes : public PhysicsScene, public ::testing::WithParamInterface<int> {
protected:
    KeptBoxes() {
        // A diamond: corners at 1.41 along x and z, and its bounds' corners outside it.
        zone = &AddBox("zone", {0, 0, 0}, {2, 2, 2});
        zone->Object().SetRotation(Quaternion::Euler(0, 45, 0));
        zone->isTrigger = true;
        zone->Object().AddComponent<TriggerRecorder>(journal);
        crate = &AddBox("crate", kAway, {0.2f, 0.2f, 0.2f});
        crate->Object().AddComponent<TriggerRecorder>(journal);
    }
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    Journal journal;
    BoxCollider* zone = nullptr;
    BoxCollider* crate = nullptr;
};

void At(BoxCollider& b, Vector3 p) { b.Object().SetPosition(p); }
// Under a holder standing at p, the box at the holder's own place.
void Hold(BoxCollider& b, Vector3 p) {
    SceneObject& holder = b.GetScene().CreateObject("holder");
    holder.SetPosition(p);
    b.Object().SetParent(&holder, false);
    b.Object().SetLocalPosition(Vector3::Zero());
}

const std::vector<BoxChange>& BoxChanges() {
    using B = BoxCollider&;
    static const std::vector<BoxChange> changes = {
        {"teleported in", [](B b) { At(b, kAway); }, [](B b) { At(b, kInside); }, true},
        {"teleported out", [](B b) { At(b, kInside); }, [](B b) { At(b, kAway); }, false},
        {"moved into the corner of the bounds", [](B b) { At(b, kInside); }, [](B b) { At(b, kInTheBoundsCorner); },
         false},
        {"turned in",
         [](B b) {
             At(b, kBeside);
             b.size = {4, 0.2f, 0.2f};
         },
         [](B b) { b.Object().SetRotation(Quaternion::Euler(0, 90, 0)); }, true},
        {"lengthened in", [](B b) { At(b, kBeside); },
         [](B b) {
             b.size = {0.2f, 0.2f, 4};
         },
         true},
        {"scaled in",
         [](B b) {
             At(b, kBeside);
             b.size = {0.2f, 0.2f, 1};
         },
         [](B b) {
             b.Object().SetLocalScale({1, 1, 4});
         },
         true},
        {"its centre shifted in", [](B b) { At(b, kBeside); },
         [](B b) {
             b.center = {0, 0, -2.5f};
         },
         true},
        {"its centre shifted into the corner of the bounds", [](B b) { At(b, kInside); },
         [](B b) {
             b.center = {0, 0, 1};
         },
         false},
        {"given a parent that stands it inside", [](B b) { At(b, kAway); },
         [](B b) {
             SceneObject& holder = b.GetScene().CreateObject("holder");
             holder.SetPosition({-8, 0, 0});
             b.Object().SetParent(&holder, false);
         },
         true},
        {"carried in by its parent", [](B b) { Hold(b, kAway); },
         [](B b) { b.Object().Parent()->SetPosition(kInside); }, true},
        {"its centre shifted in under a parent", [](B b) { Hold(b, kBeside); },
         [](B b) {
             b.center = {0, 0, -2.5f};
         },
         true},
        {"disabled, teleported in and enabled", [](B b) { At(b, kAway); },
         [](B b) {
             b.SetEnabled(false);
             At(b, kInside);
             b.SetEnabled(true);
         },
         true},
    };
    return changes;
}

TEST_P(KeptBoxes, AChangeIsSeenTheNextStep) {
    const BoxChange& change = BoxChanges()[GetParam()];
    change.place(*crate);
    Step();
    Step();
    Take();
    change.change(*crate);
    Step();
    if (change.entersThen)
        EXPECT_EQ(Take(), (Journal{"zone entered crate", "crate entered zone"})) << change.name;
    else
        EXPECT_EQ(Take(), (Journal{"zone left crate", "crate left zone"})) << change.name;
}

INSTANTIATE_TEST_SUITE_P(EveryChange, KeptBoxes, ::testing::Range(0, static_cast<int>(BoxChanges().size())),
                         [](const auto& testInfo) {
                             std::string name = BoxChanges()[testInfo.param].name;
                             for (char& c : name)
                                 if (c == ' ' || c == ',') c = '_';
                             return name;
                         });

// A trigger that a handler creates inside another during a step joins that same step, read as it is:
// the zone finds it, and it finds the crate.
TEST_F(KeptBoxes, ATriggerCreatedInsideAnotherDuringAStepSettlesItsContactsInThatStep) {
    bool made = false;
    zone->Object().GetComponent<TriggerRecorder>()->onEntered = [this, &made](Collider&) {
        if (made) return;
        made = true;
        BoxCollider& inner = AddBox("inner", {1, 0, 0}, {0.4f, 0.4f, 0.4f});
        inner.isTrigger = true;
        inner.Object().AddComponent<TriggerRecorder>(journal);
    };
    At(*crate, kInside);
    Step();
    EXPECT_EQ(Take(), (Journal{"zone entered crate", "crate entered zone", "zone entered inner", "inner entered zone",
                               "inner entered crate", "crate entered inner"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"zone stayed crate", "crate stayed zone", "zone stayed inner", "inner stayed zone",
                               "inner stayed crate", "crate stayed inner"}));
}

}  // namespace
}  // namespace mf
