/*
 * Tests the pool that hands out scene instances built from templates and takes them back for
 * reuse. A test takes an instance, gives it back at once or after a delay, steps the scene in
 * frames of 0.1 s, and then checks whether the instance is active, idle, pending or destroyed.
 * Delayed returns run on the scene's clock, so nothing comes due until frames are run. Counters on
 * a test component show whether an instance was reused or built again.
 */
#include "platform/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mf {
namespace {

// Counts its moments, so reuse can be told from a fresh build.
struct Puff : Component {
    int created = 0, enabled = 0, disabled = 0, destroyed = 0, frames = 0;
    void OnCreated() override { ++created; }
    void OnEnabled() override { ++enabled; }
    void OnDisabled() override { ++disabled; }
    void OnDestroyed() override { ++destroyed; }
    void OnEveryFrame() override { ++frames; }
};

// Members are built in the order written and destroyed in reverse, so the pool goes before the
// scene it refers to, and both templates outlive the two of them.
class Pool : public ::testing::Test {
protected:
    // Dereferences the lookup unchecked, so the object must carry a Puff on its root.
    Puff& PuffOf(SceneObject& o) { return *o.GetComponent<Puff>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0.1f);
    }

    // The child makes each instance two objects, so an unchanged object count after a reuse shows
    // that neither the root nor the child was built again.
    Template puff{"puff", [](SceneObject& root) {
                      root.AddComponent<Puff>();
                      root.GetScene().CreateObject("smoke", &root);
                  }};
    Template text{"text", [](SceneObject& root) { root.AddComponent<Puff>(); }};
    Scene scene;
    ObjectPool pool{scene};
};

TEST_F(Pool, ProvidesItselfToTheScene) { EXPECT_EQ(scene.Service<ObjectPool>(), &pool); }

TEST_F(Pool, ReturnedInstanceIsReusedReplacedAndReactivated) {
    SceneObject& parent = scene.CreateObject("parent");
    // The offset tells world from local placement: were {4, 5, 6} taken as local to this parent,
    // the instance would end up at {14, 5, 6}.
    parent.SetPosition({10, 0, 0});
    SceneObject& first = pool.Take(puff, {1, 2, 3}, Quaternion::Identity());
    EXPECT_TRUE(first.ActiveInHierarchy());
    EXPECT_EQ(first.Position(), Vector3(1, 2, 3));
    Frames(1);
    pool.Return(first);
    EXPECT_FALSE(first.ActiveInHierarchy());
    EXPECT_EQ(pool.IdleCount(puff), 1);
    EXPECT_EQ(PuffOf(first).disabled, 1);
    const size_t objects = scene.ObjectCount();

    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    SceneObject& again = pool.Take(puff, {4, 5, 6}, turn, &parent);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(scene.ObjectCount(), objects);
    EXPECT_TRUE(again.ActiveInHierarchy());
    EXPECT_EQ(again.Parent(), &parent);
    EXPECT_NEAR((again.Position() - Vector3(4, 5, 6)).Magnitude(), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(again.Rotation(), turn), 0, 0.1f);
    // One creation but two enables: the counters lived through the return, so this is the same
    // component switched on again.
    const Puff& moments = PuffOf(again);
    EXPECT_EQ(moments.created, 1);
    EXPECT_EQ(moments.enabled, 2);
    EXPECT_EQ(pool.IdleCount(puff), 0);
    Frames(1);
    EXPECT_EQ(moments.frames, 2);  // runs again once back in play
}

TEST_F(Pool, TemplatesKeepTheirOwnInstances) {
    SceneObject& p = pool.Take(puff, {}, Quaternion::Identity());
    pool.Return(p);
    SceneObject& t = pool.Take(text, {}, Quaternion::Identity());
    EXPECT_NE(&t, &p);
    EXPECT_EQ(t.Name(), "text");
    EXPECT_EQ(pool.IdleCount(puff), 1);
}

TEST_F(Pool, DelayedReturnWaitsForGameTime) {
    SceneObject& p = pool.Take(puff, {}, Quaternion::Identity());
    // Four frames reach 0.4 s, short of the delay, and the fifth reaches 0.5 s. Ending half a
    // frame between steps keeps rounding of the summed time from deciding the result.
    pool.Return(p, 0.45f);
    Frames(4);
    EXPECT_TRUE(p.ActiveInHierarchy());
    EXPECT_EQ(pool.PendingReturns(), 1);
    Frames(1);
    EXPECT_FALSE(p.ActiveInHierarchy());
    EXPECT_EQ(pool.IdleCount(puff), 1);
    EXPECT_EQ(pool.PendingReturns(), 0);
}

TEST_F(Pool, EachDelayedReturnComesBackAtItsOwnTimeAndAGoneInstanceLeavesAtOnce) {
    SceneObject& soon = pool.Take(puff, {}, Quaternion::Identity());
    SceneObject& late = pool.Take(puff, {}, Quaternion::Identity());
    SceneObject& gone = pool.Take(puff, {}, Quaternion::Identity());
    // Scheduled out of due order on purpose. At 0.1 s a frame, 0.25 s comes due in the third frame
    // and 0.75 s in the eighth, while 5 s lies beyond the test, so that entry can leave only
    // through the destruction.
    pool.Return(late, 0.75f);
    pool.Return(soon, 0.25f);
    pool.Return(gone, 5.0f);
    Frames(1);
    EXPECT_EQ(pool.PendingReturns(), 3);
    scene.Destroy(&gone);
    Frames(1);
    EXPECT_EQ(pool.PendingReturns(), 2) << "a destroyed instance's return leaves in the frame it goes";
    Frames(1);
    EXPECT_FALSE(soon.ActiveInHierarchy());
    EXPECT_TRUE(late.ActiveInHierarchy());
    Frames(5);
    EXPECT_FALSE(late.ActiveInHierarchy());
    EXPECT_EQ(pool.PendingReturns(), 0);
    EXPECT_EQ(pool.IdleCount(puff), 2);
}

// Destroys another object the moment it is put away.
struct Doomer : Component {
    // While this is null, being disabled destroys nothing.
    SceneObject* victim = nullptr;
    void OnDisabled() override {
        if (victim) GetScene().Destroy(victim);
    }
};

TEST_F(Pool, ManyDelayedReturnsEachComeBackInTheFirstFrameTheirTimeHasCome) {
    // Odd numbers of waiting returns, due in every order and more taken out each frame, so the look
    // for due ones meets them at every place of its pairs and at the last.
    struct Waiting {
        SceneObject* instance;
        double when;
    };
    std::vector<Waiting> waiting;
    for (int frame = 0; frame < 40; ++frame) {
        for (int k = 0; k < 3 + frame % 4; ++k) {
            SceneObject& instance = pool.Take(text, {}, Quaternion::Identity());
            // Gives delays from 0.05 to 1.05 s in steps of 0.1 s, each ending mid-frame. In frame
            // 0 the three picks are 0, 5 and 10, so 0.05, 0.55 and 1.05 s.
            const float delay = 0.05f + 0.1f * static_cast<float>((frame * 7 + k * 5) % 11);
            waiting.push_back({&instance, scene.Time().Time() + delay});
            pool.Return(instance, delay);
        }
        Frames(1);
        int stillWaiting = 0;
        for (const Waiting& w : waiting) {
            const bool due = w.when <= scene.Time().Time();
            stillWaiting += due ? 0 : 1;
            EXPECT_EQ(w.instance->ActiveInHierarchy(), !due) << "frame " << frame << ", due at " << w.when;
        }
        EXPECT_EQ(pool.PendingReturns(), stillWaiting);
        // Entries that came due must go before the next round: the pool may hand the same instance
        // out again, and a stale entry would then expect it to be inactive.
        std::erase_if(waiting, [&](const Waiting& w) { return w.when <= scene.Time().Time(); });
    }
}

TEST_F(Pool, AnInstanceDestroyedWhileAnotherIsParkedLeavesTheReturnsInTheSamePass) {
    const Template doomer{"doomer", [](SceneObject& root) { root.AddComponent<Doomer>(); }};
    SceneObject& parked = pool.Take(doomer, {}, Quaternion::Identity());
    SceneObject& victim = pool.Take(puff, {}, Quaternion::Identity());
    parked.GetComponent<Doomer>()->victim = &victim;
    pool.Return(parked, 0.25f);
    pool.Return(victim, 5.0f);
    Frames(2);
    EXPECT_EQ(pool.PendingReturns(), 2);
    Frames(1);
    EXPECT_FALSE(parked.ActiveInHierarchy());
    EXPECT_EQ(pool.PendingReturns(), 0) << "the victim's return is dropped as the pass reaches it";
}

TEST_F(Pool, LateDelayedReturnDoesNotSnatchTheInstanceFromItsNextUser) {
    SceneObject& p = pool.Take(puff, {}, Quaternion::Identity());
    pool.Return(p, 0.3f);
    pool.Return(p);
    SceneObject& next = pool.Take(puff, {}, Quaternion::Identity());
    ASSERT_EQ(&next, &p);
    // Runs to 0.5 s, past the 0.3 s at which the first user's delayed return would have come due.
    Frames(5);
    EXPECT_TRUE(next.ActiveInHierarchy());
    EXPECT_EQ(pool.PendingReturns(), 0);
}

TEST_F(Pool, SecondReturnIsIgnoredSoTwoTakersNeverShareAnInstance) {
    SceneObject& p = pool.Take(puff, {}, Quaternion::Identity());
    pool.Return(p);
    pool.Return(p);
    EXPECT_EQ(pool.IdleCount(puff), 1);
    SceneObject& a = pool.Take(puff, {}, Quaternion::Identity());
    SceneObject& b = pool.Take(puff, {}, Quaternion::Identity());
    EXPECT_NE(&a, &b);
}

TEST_F(Pool, InstanceSurvivesItsLastUsersParentBeingDestroyed) {
    SceneObject& holder = scene.CreateObject("tile");
    // The instance hangs under the holder, so the return has to move it out from there, or it
    // would go down with the holder.
    SceneObject& p = pool.Take(puff, {}, Quaternion::Identity(), &holder);
    pool.Return(p);
    scene.Destroy(&holder);
    Frames(1);
    EXPECT_FALSE(p.IsDestroyed());
    EXPECT_EQ(&pool.Take(puff, {}, Quaternion::Identity()), &p);
}

TEST_F(Pool, InstancesDestroyedByTheirUserAreReplacedByFreshOnes) {
    SceneObject& p = pool.Take(puff, {}, Quaternion::Identity());
    pool.Return(p, 1.0f);
    scene.Destroy(&p);
    // 1.2 s in all, past the 1 s delay, so a return still waiting for the destroyed instance would
    // have come due by now.
    Frames(12);
    EXPECT_EQ(pool.PendingReturns(), 0);
    EXPECT_EQ(pool.IdleCount(puff), 0);
    SceneObject& fresh = pool.Take(puff, {}, Quaternion::Identity());
    EXPECT_FALSE(fresh.IsDestroyed());
    EXPECT_EQ(PuffOf(fresh).enabled, 1);
}

TEST_F(Pool, ObjectNotFromThePoolIsDestroyedInsteadOfKept) {
    // Built from the same template but not through the pool, so sharing a template is not enough
    // to be kept.
    SceneObject& stranger = scene.Instantiate(puff);
    pool.Return(stranger, 0.15f);
    Frames(1);
    EXPECT_FALSE(stranger.IsDestroyed());
    Frames(1);
    EXPECT_EQ(pool.IdleCount(puff), 0);
    // Asks the scene instead of the old reference, which need not be valid once the object is
    // destroyed.
    EXPECT_EQ(scene.FindFirst<Puff>(), nullptr);
}

TEST_F(Pool, ReturnStopsTheInstancesRoutines) {
    struct Ticker : Component {
        int ticks = 0;
        // Never finishes by itself, so if the ticks stand still, the return has ended it.
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await NextFrame();
            }
        }
    };
    Template ticking{"ticking", [](SceneObject& root) { root.AddComponent<Ticker>(); }};
    SceneObject& o = pool.Take(ticking, {}, Quaternion::Identity());
    Ticker& t = *o.GetComponent<Ticker>();
    t.StartRoutine(t.Tick());
    Frames(2);
    pool.Return(o);
    // Read after the return, so the comparison covers just the three frames spent parked.
    const int before = t.ticks;
    Frames(3);
    EXPECT_EQ(t.ticks, before);
}

}  // namespace
}  // namespace mf
