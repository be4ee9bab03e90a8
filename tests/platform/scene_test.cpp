#include "platform/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/frame_time.h"
#include "platform/random.h"

namespace mf {
namespace {

// Records every moment it receives into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag, int order = 0)
        : journal_(journal), tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstFrame() override { Note("first"); }
    void OnEveryFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

    std::vector<std::string>& journal() const { return journal_; }

private:
    void Note(const char* what) { journal_.push_back(tag_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
    int order_;
};

TEST(Scene, MomentsRunInExecutionOrderThenCreationOrder) {
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.AddComponent<Recorder>(j, "late", 55);
    o.AddComponent<Recorder>(j, "a");
    o.AddComponent<Recorder>(j, "early", -5);
    o.AddComponent<Recorder>(j, "b");
    j.clear();
    scene.Frame(0.1f);
    const std::vector<std::string> expected = {"early:first", "a:first", "b:first", "late:first",
                                               "early:frame", "a:frame", "b:frame", "late:frame",
                                               "early:after", "a:after", "b:after", "late:after"};
    EXPECT_EQ(j, expected);
}

TEST(Scene, TemplateFieldsAreSetBeforeCreated) {
    struct Configured : Component {
        int value = 0;
        int seenAtCreation = -1;
        void OnCreated() override { seenAtCreation = value; }
    };
    Scene scene;
    Template recipe{"thing", [](SceneObject& root) { root.AddComponent<Configured>().value = 7; }};
    SceneObject& made = scene.Instantiate(recipe, Vector3(1, 2, 3), Quaternion::Identity());
    EXPECT_EQ(made.GetComponent<Configured>()->seenAtCreation, 7);
    EXPECT_EQ(made.Position(), Vector3(1, 2, 3));
}

class Looked : public Component {};
class LookedLeaf final : public Looked {};
class OtherLeaf final : public Component {};
class TwinLeaf final : public Component {};  // the same shape as OtherLeaf, yet another class

// Components are found by class and by base class, and a class nothing derives from (matched by
// its exact type) is found the same way.
TEST(Scene, ComponentsAreFoundByClassAndByBaseClass) {
    Scene scene;
    SceneObject& object = scene.CreateObject("object");
    OtherLeaf& other = object.AddComponent<OtherLeaf>();
    LookedLeaf& leaf = object.AddComponent<LookedLeaf>();
    EXPECT_EQ(object.GetComponent<LookedLeaf>(), &leaf);
    EXPECT_EQ(object.GetComponent<Looked>(), &leaf);
    EXPECT_EQ(object.GetComponent<OtherLeaf>(), &other);
    EXPECT_EQ(object.GetComponent<TwinLeaf>(), nullptr);
    TwinLeaf& twin = object.AddComponent<TwinLeaf>();
    EXPECT_EQ(object.GetComponent<TwinLeaf>(), &twin);
    EXPECT_TRUE(twin.IsExactly<TwinLeaf>());
    EXPECT_FALSE(twin.IsExactly<OtherLeaf>());
    EXPECT_FALSE(leaf.IsExactly<Looked>()) << "a derived class is not exactly its base";
    std::vector<LookedLeaf*> all;
    object.GetComponents(all);
    EXPECT_EQ(all, std::vector<LookedLeaf*>{&leaf});

    SceneObject& bare = scene.CreateObject("bare");
    bare.AddComponent<OtherLeaf>();
    EXPECT_EQ(bare.GetComponent<LookedLeaf>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Looked>(), nullptr);
}

TEST(Scene, DestroyReadsGoneAtOnceAndFreesAtFrameEnd) {
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>(j, "c");
    Handle<SceneObject> childHandle(&child);
    Handle<Recorder> recHandle(&rec);
    scene.Frame(0.1f);
    j.clear();

    scene.Destroy(&parent);
    EXPECT_FALSE(childHandle) << "children are gone with their parent";
    EXPECT_FALSE(recHandle);
    EXPECT_EQ(scene.ObjectCount(), 2u) << "freed only at the end of the frame";
    scene.Frame(0.1f);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(j, (std::vector<std::string>{"c:disabled", "c:destroyed"}));
}

TEST(Scene, DelayedDestroyWaitsForGameTime) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Handle<SceneObject> h(&o);
    scene.Destroy(&o, 0.5f);
    for (int i = 0; i < 4; ++i) scene.Frame(0.1f);
    EXPECT_TRUE(h);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_FALSE(h);
}

TEST(Scene, DeactivationSendsDisabledAndSkipsFrames) {
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(j, "c");
    scene.Frame(0.1f);
    j.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    scene.Frame(0.1f);
    parent.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c:disabled", "c:enabled"}));
}

TEST(Scene, InactiveObjectIsCreatedOnFirstActivation) {
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    SceneObject& o = scene.CreateObject("o", nullptr, false);
    o.AddComponent<Recorder>(j, "r");
    scene.Frame(0.1f);
    EXPECT_TRUE(j.empty());
    o.SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"r:created", "r:enabled", "r:first", "r:frame", "r:after"}));
}

// Runs an action from its every-frame step, once, ahead of every default-order component.
class EarlyAction : public Component {
public:
    std::function<void()> action;
    int ExecutionOrder() const override { return -100; }
    void OnEveryFrame() override {
        if (action) std::exchange(action, nullptr)();
    }
};

TEST(Scene, AStepThatSwitchesALaterComponentTakesEffectInTheSameFrame) {
    struct Case {
        const char* what;
        bool startsEnabled;
        std::function<void(Recorder&)> act;
        std::vector<std::string> thisFrame, nextFrame;
    };
    const std::vector<std::string> runs = {"r:frame", "r:after"};
    const Case cases[] = {
        {"disabled", true, [](Recorder& r) { r.SetEnabled(false); }, {"r:disabled"}, {}},
        {"deactivated", true, [](Recorder& r) { r.Object().SetActive(false); }, {"r:disabled"}, {}},
        {"destroyed", true, [](Recorder& r) { r.GetScene().Destroy(&r.Object()); }, {"r:disabled", "r:destroyed"}, {}},
        {"disabled and enabled again",
         true,
         [](Recorder& r) {
             r.SetEnabled(false);
             r.SetEnabled(true);
         },
         {"r:disabled", "r:enabled", "r:frame", "r:after"},
         runs},
        {"parent deactivated and activated again",
         true,
         [](Recorder& r) {
             r.Object().Parent()->SetActive(false);
             r.Object().Parent()->SetActive(true);
         },
         {"r:disabled", "r:enabled", "r:frame", "r:after"},
         runs},
        // The first-frame steps of this frame are over: it starts in the next one.
        {"enabled before its first frame",
         false,
         [](Recorder& r) { r.SetEnabled(true); },
         {"r:enabled"},
         {"r:first", "r:frame", "r:after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
        Scene scene;
        auto& early = scene.CreateObject("early").AddComponent<EarlyAction>();
        SceneObject& parent = scene.CreateObject("parent");
        auto& recorder = scene.CreateObject("child", &parent).AddComponent<Recorder>(j, "r");
        recorder.SetEnabled(c.startsEnabled);
        scene.Frame(0.1f);
        scene.Frame(0.1f);
        j.clear();
        early.action = [&] { c.act(recorder); };
        scene.Frame(0.1f);
        EXPECT_EQ(j, c.thisFrame);
        j.clear();
        scene.Frame(0.1f);
        EXPECT_EQ(j, c.nextFrame);
    }
}

TEST(Scene, ADisabledComponentEnabledByAFirstFrameStepStartsInThatFrame) {
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    auto& waiting = o.AddComponent<Recorder>(j, "w");
    waiting.SetEnabled(false);
    for (int i = 0; i < 3; ++i) scene.Frame(0.1f);
    struct Enabler : Component {
        Component* target = nullptr;
        void OnFirstFrame() override { target->SetEnabled(true); }
    };
    o.AddComponent<Enabler>().target = &waiting;
    j.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"w:enabled", "w:first", "w:frame", "w:after"}));
}

TEST(Scene, ComponentsWithoutFrameStepsKeepTheOthersInOrder) {
    // Components with no every-frame or after-frame work of their own sit between the recorders,
    // and more recorders join after a few frames: all still run by execution order.
    struct Idle : Component {
        explicit Idle(int order) : order_(order) {}
        int ExecutionOrder() const override { return order_; }
        int order_;
    };
    struct OnlyAfter : Component {
        explicit OnlyAfter(std::vector<std::string>& journal) : journal_(journal) {}
        void OnAfterFrame() override { journal_.push_back("only-after"); }
        std::vector<std::string>& journal_;
    };
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.AddComponent<Idle>(-20);
    o.AddComponent<Recorder>(j, "a", -10);
    o.AddComponent<Idle>(0);
    o.AddComponent<OnlyAfter>(j);
    o.AddComponent<Recorder>(j, "b", 10);
    o.AddComponent<Idle>(20);
    for (int i = 0; i < 3; ++i) scene.Frame(0.1f);
    o.AddComponent<Recorder>(j, "between", 5);
    o.AddComponent<Recorder>(j, "first", -30);
    scene.Frame(0.1f);
    j.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"first:frame", "a:frame", "between:frame", "b:frame", "first:after",
                                           "a:after", "only-after", "between:after", "b:after"}));
}

// A recorder that also runs an action, once, from one of its steps.
class Actor : public Recorder {
public:
    using Recorder::Recorder;
    std::function<void()> onFirst, onFrame, onAfter;

protected:
    void OnFirstFrame() override {
        Recorder::OnFirstFrame();
        if (onFirst) std::exchange(onFirst, nullptr)();
    }
    void OnEveryFrame() override {
        Recorder::OnEveryFrame();
        if (onFrame) std::exchange(onFrame, nullptr)();
    }
    void OnAfterFrame() override {
        Recorder::OnAfterFrame();
        if (onAfter) std::exchange(onAfter, nullptr)();
    }
};

// A middle component switches an earlier one, a later one or itself from its step: later ones run
// as they stand when their turn comes, earlier ones wait for the next frame, and the loop goes on
// with the right neighbour when the list under it changes.
TEST(Scene, AStepSwitchingOthersKeepsTheRunningOrder) {
    struct Actors {
        Actor *early, *middle, *late;
    };
    struct Case {
        const char* what;
        bool fromAfterStep;
        std::function<void(Actors&)> prepare;  // between frames, before the frame that is checked
        std::function<void(Actors&)> act;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"enables an earlier one, off since it started",
         false,
         [](Actors& a) { a.early->SetEnabled(false); },
         [](Actors& a) { a.early->SetEnabled(true); },
         {"m:frame", "e:enabled", "l:frame", "e:after", "m:after", "l:after"}},
        {"enables a later one, off since it started",
         false,
         [](Actors& a) { a.late->SetEnabled(false); },
         [](Actors& a) { a.late->SetEnabled(true); },
         {"e:frame", "m:frame", "l:enabled", "l:frame", "e:after", "m:after", "l:after"}},
        {"activates a later one's object, inactive since it started",
         false,
         [](Actors& a) { a.late->Object().SetActive(false); },
         [](Actors& a) { a.late->Object().SetActive(true); },
         {"e:frame", "m:frame", "l:enabled", "l:frame", "e:after", "m:after", "l:after"}},
        {"disables itself",
         false,
         nullptr,
         [](Actors& a) { a.middle->SetEnabled(false); },
         {"e:frame", "m:frame", "m:disabled", "l:frame", "e:after", "l:after"}},
        {"destroys itself",
         false,
         nullptr,
         [](Actors& a) { a.middle->GetScene().Destroy(&a.middle->Object()); },
         {"e:frame", "m:frame", "l:frame", "e:after", "l:after", "m:disabled", "m:destroyed"}},
        {"disables an earlier one and enables it again",
         false,
         nullptr,
         [](Actors& a) {
             a.early->SetEnabled(false);
             a.early->SetEnabled(true);
         },
         {"e:frame", "m:frame", "e:disabled", "e:enabled", "l:frame", "e:after", "m:after", "l:after"}},
        {"adds a component, which starts in the next frame",
         false,
         nullptr,
         [](Actors& a) { a.middle->Object().AddComponent<Recorder>(a.middle->journal(), "n"); },
         {"e:frame", "m:frame", "n:created", "n:enabled", "l:frame", "e:after", "m:after", "l:after"}},
        {"enables a later one from its after-frame step",
         true,
         [](Actors& a) { a.late->SetEnabled(false); },
         [](Actors& a) { a.late->SetEnabled(true); },
         {"e:frame", "m:frame", "e:after", "m:after", "l:enabled", "l:after"}},
        {"disables itself from its after-frame step",
         true,
         nullptr,
         [](Actors& a) { a.middle->SetEnabled(false); },
         {"e:frame", "m:frame", "l:frame", "e:after", "m:after", "m:disabled", "l:after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
        Scene scene;
        Actors a{&scene.CreateObject("e").AddComponent<Actor>(j, "e", -10),
                 &scene.CreateObject("m").AddComponent<Actor>(j, "m"),
                 &scene.CreateObject("l").AddComponent<Actor>(j, "l", 10)};
        scene.Frame(0.1f);
        if (c.prepare) c.prepare(a);
        scene.Frame(0.1f);
        (c.fromAfterStep ? a.middle->onAfter : a.middle->onFrame) = [&] { c.act(a); };
        j.clear();
        scene.Frame(0.1f);
        EXPECT_EQ(j, c.expected);
    }
}

// A first-frame step that enables a later component starts it in the same pass, ahead of the
// ones after it; a component it adds starts after them, still in the same frame.
TEST(Scene, FirstFrameStepsStartWhatTheyEnableAndAddInOrder) {
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    auto& x = o.AddComponent<Actor>(j, "x");
    auto& y = o.AddComponent<Recorder>(j, "y");
    o.AddComponent<Recorder>(j, "z");
    y.SetEnabled(false);
    x.onFirst = [&] {
        y.SetEnabled(true);
        o.AddComponent<Recorder>(j, "n");
    };
    j.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"x:first", "y:enabled", "n:created", "n:enabled", "y:first", "z:first",
                                           "n:first", "x:frame", "y:frame", "z:frame", "n:frame", "x:after", "y:after",
                                           "z:after", "n:after"}));
}

// A step that adds a component of an execution order no other has yet, ahead of its own: the
// walk goes on after the adder's place, once, and the newcomer starts in the next frame.
TEST(Scene, AComponentOfANewExecutionOrderAddedMidFrameKeepsTheWalkGoing) {
    std::vector<std::string> j;  // outlives the scene, which reports moments while it tears down
    Scene scene;
    auto& adder = scene.CreateObject("x").AddComponent<Actor>(j, "x", -100);
    scene.CreateObject("a").AddComponent<Recorder>(j, "a");
    scene.CreateObject("b").AddComponent<Recorder>(j, "b", 10);
    scene.Frame(0.1f);
    adder.onFrame = [&] { scene.CreateObject("n").AddComponent<Recorder>(j, "n", -200); };
    j.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"x:frame", "n:created", "n:enabled", "a:frame", "b:frame", "x:after",
                                           "a:after", "b:after"}));
    j.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"n:first", "n:frame", "x:frame", "a:frame", "b:frame", "n:after", "x:after",
                                           "a:after", "b:after"}));
}

// A crowd of one execution order, far more than fit in one word of a list's bits: a step deep in it
// switches others on both sides, switches among a few far apart land in their places, and once most
// of the crowd is destroyed and its places closed up, the rest still run in creation order and
// later switches and newcomers land in their places.
TEST(Scene, ACrowdKeepsItsOrderThroughSwitchesAndDestruction) {
    struct Numbered : Component {
        Numbered(std::vector<int>& ran, int n) : ran_(ran), n_(n) {}
        void OnEveryFrame() override {
            ran_.push_back(n_);
            if (action) std::exchange(action, nullptr)();
        }
        std::function<void()> action;
        std::vector<int>& ran_;
        int n_;
    };
    constexpr int kCrowd = 600;
    std::vector<int> ran;
    Scene scene;
    std::vector<Numbered*> crowd;
    for (int n = 0; n < kCrowd; ++n) crowd.push_back(&scene.CreateObject("n").AddComponent<Numbered>(ran, n));
    std::vector<bool> runs(kCrowd + 1, true);
    const auto frameRuns = [&](const char* what) {
        ran.clear();
        scene.Frame(0.1f);
        std::vector<int> expected;
        for (int n = 0; n <= kCrowd; ++n)
            if (runs[n]) expected.push_back(n);
        EXPECT_EQ(ran, expected) << what;
    };
    runs[kCrowd] = false;
    frameRuns("all started");
    crowd[20]->SetEnabled(false);
    crowd[500]->SetEnabled(false);
    runs[20] = runs[500] = false;
    frameRuns("before the switches");

    crowd[100]->action = [&] {
        crowd[20]->SetEnabled(true);   // earlier: waits for the next frame
        crowd[30]->SetEnabled(false);  // earlier: ran already
        crowd[400]->SetEnabled(false);
        crowd[500]->SetEnabled(true);
    };
    runs[400] = false, runs[500] = true;
    frameRuns("the frame of the switches");
    runs[20] = true, runs[30] = false;
    frameRuns("the frame after the switches");

    // Few left running, far apart: switches land between them, before the first and after the last.
    const auto set = [&](int n, bool enabled) {
        crowd[n]->SetEnabled(enabled);
        runs[n] = enabled;
    };
    for (int n = 0; n < kCrowd; ++n)
        if (n % 151 != 0) set(n, false);
    frameRuns("few running");
    for (int n : {250, 599, 10}) set(n, true);
    set(0, false);
    crowd[302]->action = [&] { crowd[302]->SetEnabled(false); };  // the walk goes on to the next, words away
    frameRuns("few running, switched");
    runs[302] = false;

    for (int n = 0; n < kCrowd; ++n) {
        if (n % 7 == 0 || n == 250) continue;
        scene.Destroy(&crowd[n]->Object());
        runs[n] = false;
    }
    frameRuns("the frame of the destruction");
    frameRuns("after the destruction");

    // Every other survivor first, then the ones between them.
    for (int from : {7, 0})
        for (int n = from; n < kCrowd; n += 14) set(n, n != 399);
    set(250, false);
    scene.CreateObject("newcomer").AddComponent<Numbered>(ran, kCrowd);
    runs[kCrowd] = true;
    frameRuns("switched and joined after the destruction");
}

TEST(Scene, WorldTransformFollowsParent) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = scene.CreateObject("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    const Vector3 p = child.Position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    child.SetPosition({5, 5, 5});
    EXPECT_NEAR(child.Position().y, 5, 1e-4);
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().x, 5, 1e-4);
    EXPECT_NEAR(child.LocalScale().x, 2, 1e-4);
}

TEST(Scene, SiblingIndexMovesAChildAndKeepsTheOthersInOrder) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& a = scene.CreateObject("a", &parent);
    SceneObject& b = scene.CreateObject("b", &parent);
    SceneObject& c = scene.CreateObject("c", &parent);
    c.SetAsFirstSibling();
    EXPECT_EQ(parent.Child(0), &c);
    EXPECT_EQ(parent.Child(1), &a);
    a.SetSiblingIndex(99);
    EXPECT_EQ(parent.Child(2), &a);
    EXPECT_EQ(b.SiblingIndex(), 1);
}

TEST(Scene, ObjectsMovedAboutKeepEverySiblingListAsAPlainListWould) {
    // Leaving siblings finds the object by its rank among them: moves, rearrangements and
    // destructions in any order must leave each list exactly as erasing by a walk would.
    Scene scene;
    Random rng(11);
    std::vector<SceneObject*> parents = {nullptr};
    for (int i = 0; i < 3; ++i) parents.push_back(&scene.CreateObject("parent"));
    std::vector<SceneObject*> movers;
    for (int i = 0; i < 40; ++i) movers.push_back(&scene.CreateObject("mover", parents[i % 4]));
    auto siblingsOf = [&](const SceneObject* parent) { return parent ? parent->Children() : scene.Roots(); };
    std::vector<std::vector<SceneObject*>> expected;
    for (const SceneObject* parent : parents) expected.push_back(siblingsOf(parent));
    auto listOf = [&](const SceneObject* o) -> std::vector<SceneObject*>& {
        for (size_t p = 0; p < parents.size(); ++p)
            if (parents[p] == o->Parent()) return expected[p];
        throw std::logic_error("no such parent");
    };
    for (int step = 0; step < 600; ++step) {
        const size_t pick = static_cast<size_t>(rng.Range(0, static_cast<int>(movers.size())));
        SceneObject* o = movers[pick];
        const int what = rng.Range(0, 10);
        if (what < 6) {
            SceneObject* to = parents[static_cast<size_t>(rng.Range(0, 4))];
            if (to == o->Parent()) continue;
            std::erase(listOf(o), o);
            o->SetParent(to, false);
            listOf(o).push_back(o);
        } else if (what < 9) {
            const int index = rng.Range(0, 45);
            auto& list = listOf(o);
            std::erase(list, o);
            list.insert(list.begin() + std::min<ptrdiff_t>(index, static_cast<ptrdiff_t>(list.size())), o);
            o->SetSiblingIndex(index);
        } else if (movers.size() > 20) {
            std::erase(listOf(o), o);
            movers.erase(movers.begin() + static_cast<ptrdiff_t>(pick));
            scene.Destroy(o);
            scene.Frame(0.02f);
        }
        for (size_t p = 0; p < parents.size(); ++p) ASSERT_EQ(siblingsOf(parents[p]), expected[p]) << "step " << step;
    }
}

TEST(FrameTime, SmoothedTimeAveragesTheRecentFramesAndEqualsAConstantStep) {
    FrameTime time;
    for (int i = 0; i < 20; ++i) time.Advance(0.02f);
    EXPECT_FLOAT_EQ(time.SmoothedDeltaTime(), 0.02f);
    time.Advance(0.1f);  // one hitch moves the average by an eighth of itself, not all the way
    EXPECT_NEAR(time.SmoothedDeltaTime(), 0.02f + (0.1f - 0.02f) / 8, 1e-6f);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.1f);
    for (int i = 0; i < 8; ++i) time.Advance(0.05f);
    EXPECT_FLOAT_EQ(time.SmoothedDeltaTime(), 0.05f) << "the hitch has left the window";
    EXPECT_NEAR(time.Time(), 20 * 0.02 + 0.1 + 8 * 0.05, 1e-5);
    EXPECT_EQ(time.FrameCount(), 29);
}

TEST(Scene, ServicesAreFoundByType) {
    struct Physics {};
    struct Touch {};
    Scene scene;
    Physics physics;
    scene.Provide(&physics);
    EXPECT_EQ(scene.Service<Physics>(), &physics);
    EXPECT_EQ(scene.Service<Touch>(), nullptr);
}

struct Listener {
    int calls = 0;
    int last = 0;
    void Handle(int v) { ++calls, last = v; }
    void Other(int) { calls += 100; }
};

TEST(Event, AddRemoveBySubscriberAndMethod) {
    Event<int> e;
    e.Raise(1);  // nobody listening: nothing happens
    Listener a, b;
    e.Add(&a, &Listener::Handle);
    e.Add(&b, &Listener::Handle);
    e.Add(&a, &Listener::Other);
    e.Raise(5);
    e.Remove(&a, &Listener::Other);
    e.Raise(6);
    EXPECT_EQ(a.calls, 102);
    EXPECT_EQ(a.last, 6);
    EXPECT_EQ(b.calls, 2);
}

TEST(Event, HandlerRemovedDuringRaiseIsNotCalled) {
    Event<> e;
    Listener victim;
    int firstCalls = 0;
    e.Add(&firstCalls, [&] {
        ++firstCalls;
        e.RemoveAll(&victim);
    });
    e.Add(&victim, [&] { ++victim.calls; });
    e.Raise();
    e.Raise();
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(victim.calls, 0);
    EXPECT_EQ(e.ListenerCount(), 1u);
}

}  // namespace
}  // namespace mf
