/*
 * Runs coroutines inside real scenes and checks when and in which order they resume. Components
 * start routines that write lines to a shared list, the test then advances the scene by frames of
 * chosen length, and the list is compared with the expected one. A routine's first step runs
 * inside StartRoutine; later steps run in the frame's pass, in the order of the entries the
 * routines occupy. A stopped routine frees its entry and the last one freed is filled first, so a
 * newcomer can resume ahead of older routines. Several tests build their expected order on that
 * rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace mf {
namespace {

// A component whose routines leave a trace in steps, one for each way of waiting. A routine
// belongs to the component that starts it, not to the one whose method it is, and one test below
// relies on the difference.
class Runner : public Component {
public:
    std::vector<std::string> steps;

    // The first step comes at the start and "done" one frame after the last step, so Counting(2)
    // takes two frames to end.
    Routine Counting(int frames) {
        for (int i = 0; i < frames; ++i) {
            steps.push_back("step" + std::to_string(i));
            co_await NextFrame{};
        }
        steps.push_back("done");
    }
    Routine Waiting(double seconds) {
        steps.push_back("before");
        co_await WaitSeconds(seconds);
        // Notes the time in tenths of a second, rounded so that float drift in the clock does not
        // matter: 0.4 gives 4.
        steps.push_back("after@" + std::to_string(static_cast<int>(Time().Time() * 10 + 0.5)));
    }
    Routine Child() {
        steps.push_back("child-in");
        co_await NextFrame{};
        steps.push_back("child-out");
    }
    Routine Parent() {
        steps.push_back("parent-in");
        // Waiting for the child suspends the parent too, until the child has run to its end.
        co_await Child();
        steps.push_back("parent-out");
    }
    // Repeats until it is stopped; a negative length stands for a wait of one frame. The name is
    // taken by value because the coroutine outlives the call that made it, and a reference to a
    // temporary string would dangle.
    Routine Noting(std::string name, double seconds) {
        for (;;) {
            steps.push_back(name);
            if (seconds < 0)
                co_await NextFrame{};
            else
                co_await WaitSeconds(seconds);
        }
    }
    Routine Sleeping(std::string name) {
        for (;;) {
            steps.push_back(name);
            // Has no time limit, so only WakeUp brings this routine back.
            co_await WaitToBeWoken{};
        }
    }
    Routine Acting(std::function<void()> action) {
        // The wait moves the action out of StartRoutine and into the middle of a frame's pass,
        // which is the situation its tests are about.
        co_await NextFrame{};
        action();
        steps.push_back("acted");
    }
    Routine DestroysOwner() {
        co_await NextFrame{};
        GetScene().Destroy(&Object());
        // Destroying the owner does not cut off the step in progress. It still writes to the
        // component's own list, so the component has to live at least until the next wait.
        steps.push_back("still-running-this-step");
        co_await NextFrame{};
        steps.push_back("never");
    }
};

// Wakes a routine from its every-frame step, before the frame's routines resume, on the frames listed.
class Waker : public Component {
public:
    // Set by the test after the routine has started; it is read only on the listed frames.
    RoutineHandle sleeper;
    std::vector<long> onFrames;

protected:
    void OnEveryFrame() override {
        if (std::find(onFrames.begin(), onFrames.end(), Time().FrameCount()) != onFrames.end())
            Routines().WakeUp(sleeper);
    }
};

// Members are built in this order, each from the one before: scene, object, runner. Every frame
// made by Frames lasts 0.1 s, and the wait lengths in the tests are chosen against that.
struct RoutineFixture : ::testing::Test {
    Scene scene;
    SceneObject& object = scene.CreateObject("runner");
    Runner& runner = object.AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0.1f);
    }
};

TEST_F(RoutineFixture, FirstStepRunsInsideStart) {
    runner.StartRoutine(runner.Counting(2));
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"step0"}));
    Frames(1);
    EXPECT_EQ(runner.steps.back(), "step1");
    Frames(1);
    EXPECT_EQ(runner.steps.back(), "done");
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineFixture, WaitsSecondsOfGameTime) {
    // The clock reads 0.1, 0.2 and 0.3 after three frames, all short of 0.35. The fourth, at 0.4,
    // is the first to reach it.
    runner.StartRoutine(runner.Waiting(0.35));
    Frames(3);
    EXPECT_EQ(runner.steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner.steps.back(), "after@4");
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndFirst) {
    runner.StartRoutine(runner.Parent());
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"parent-in", "child-in"}));
    // The child's end and the parent's next step fall in the same frame, so nesting costs no extra
    // frame.
    Frames(1);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"parent-in", "child-in", "child-out", "parent-out"}));
}

TEST_F(RoutineFixture, StopByHandleEndsAtOnce) {
    RoutineHandle h = runner.StartRoutine(runner.Counting(10));
    EXPECT_TRUE(h.IsRunning());
    runner.StopRoutine(h);
    Frames(3);
    EXPECT_EQ(runner.steps.size(), 1u);
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineFixture, EndsWhenOwnerObjectInactiveButNotWhenComponentDisabled) {
    RoutineHandle a = runner.StartRoutine(runner.Counting(10));
    runner.SetEnabled(false);
    Frames(2);
    // One step at the start and two from the frames. Disabling the component changes nothing, but
    // deactivating the object ends the routine at once, and activating it again does not bring it
    // back.
    EXPECT_EQ(runner.steps.size(), 3u) << "a disabled component's routines keep going";
    object.SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(runner.steps.size(), 3u);
}

TEST_F(RoutineFixture, DeactivationStopsWhatIsStillRunningAfterOthersEnded) {
    // Each round some routines end by themselves or through their handle before the object goes
    // inactive; whatever is still running then must stop, round after round.
    Runner& other = object.AddComponent<Runner>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        runner.StartRoutine(runner.Counting(1));
        RoutineHandle stopped = runner.StartRoutine(runner.Counting(10));
        runner.StartRoutine(runner.Counting(10));
        other.StartRoutine(other.Counting(10));
        Frames(2);
        runner.StopRoutine(stopped);
        // Counting(1) has ended by itself and one routine was stopped by its handle, which leaves
        // one Counting(10) for each of the two components. Both are on the same object, so
        // deactivating it must end both.
        EXPECT_EQ(scene.Routines().ActiveCount(), 2u);
        object.SetActive(false);
        EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
        object.SetActive(true);
    }
    const size_t ranSteps = runner.steps.size();
    Frames(2);
    EXPECT_EQ(runner.steps.size(), ranSteps) << "nothing stopped comes back";
}

TEST_F(RoutineFixture, StoppingAllOfAnOwnerEndsJustItsRoutinesAndFreesTheirEntriesInEntryOrder) {
    // Two owners' routines interleaved, the first owner's partly in entries the other one freed.
    // Stopping all of the first must leave the other's running and free the entries in entry
    // order, which decides where newcomers go (the last freed first) and so the order they resume in.
    constexpr double kFrame = -1;
    Runner& other = scene.CreateObject("other").AddComponent<Runner>();
    std::vector<RoutineHandle> mine, theirs;
    for (int i = 0; i < 3; ++i) {
        mine.push_back(runner.StartRoutine(runner.Noting("mine" + std::to_string(i), kFrame)));
        // Started through other, so that is the owner, although the body belongs to runner and
        // writes to runner's list. This puts the steps of both owners into one sequence.
        theirs.push_back(other.StartRoutine(runner.Noting("theirs" + std::to_string(i), kFrame)));
    }
    other.StopRoutine(theirs[1]);
    runner.StopRoutine(mine[0]);
    runner.StartRoutine(runner.Noting("mine3", kFrame));  // takes mine0's entry
    runner.StartRoutine(runner.Noting("mine4", kFrame));  // takes theirs1's entry
    // The entries start as mine0, theirs0, mine1, theirs1, mine2, theirs2, numbered 0 to 5. After
    // the reuse above, runner holds 0, 2, 3 and 4, and these are freed in that order.
    runner.StopAllRoutines();
    EXPECT_EQ(scene.Routines().ActiveCount(), 2u);
    // The last entry freed is filled first: new0 goes to 4, new1 to 3, new2 to 2 and new3 to 0.
    // Read from entry 0 upwards, that is the order expected below.
    for (int i = 0; i < 4; ++i) other.StartRoutine(runner.Noting("new" + std::to_string(i), kFrame));
    runner.steps.clear();
    Frames(1);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"new3", "theirs0", "new2", "new1", "new0", "theirs2"}));
}

// Waits of 0.05 s, of no time and of one frame all come due in every 0.1 s frame. The sequence
// must then follow the start order and not group the routines by kind of wait.
TEST_F(RoutineFixture, DueRoutinesResumeInTheOrderTheyStartedWhateverTheyWaitFor) {
    constexpr double kFrame = -1;  // waits a frame
    runner.StartRoutine(runner.Noting("timed", 0.05));
    runner.StartRoutine(runner.Noting("frame", kFrame));
    runner.StartRoutine(runner.Noting("zero", 0));
    runner.StartRoutine(runner.Noting("timed-too", 0.05));
    runner.steps.clear();
    Frames(2);
    EXPECT_EQ(runner.steps,
              (std::vector<std::string>{"timed", "frame", "zero", "timed-too", "timed", "frame", "zero", "timed-too"}));
}

TEST_F(RoutineFixture, AWokenRoutineResumesInThatFramesPassAtItsPlaceAndOnlyWhenWoken) {
    Waker& waker = object.AddComponent<Waker>();
    runner.StartRoutine(runner.Noting("before", -1));
    waker.sleeper = runner.StartRoutine(runner.Sleeping("woken"));
    runner.StartRoutine(runner.Noting("after", 0.05));
    runner.steps.clear();
    // The listed frames are the second and third of the four that follow. In the first and the
    // last the sleeper stays silent, and in between it resumes at its own place, after "before"
    // and ahead of "after".
    waker.onFrames = {scene.Time().FrameCount() + 2, scene.Time().FrameCount() + 3};
    Frames(4);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"before", "after", "before", "woken", "after", "before", "woken",
                                                      "after", "before", "after"}));
}

TEST_F(RoutineFixture, AWakeDuringThePassWaitsForTheNextAndOneForAnotherWaitChangesNothing) {
    RoutineHandle early = runner.StartRoutine(runner.Sleeping("early"));
    RoutineHandle ticking = runner.StartRoutine(runner.Noting("tick", -1));
    RoutineHandle timed = runner.StartRoutine(runner.Noting("timed", 10));
    RoutineHandle gone = runner.StartRoutine(runner.Sleeping("gone"));
    RoutineHandle later;
    // Captures by reference, because later is assigned only after this routine has started; the
    // action runs in the next frame, when the handle is set.
    runner.StartRoutine(runner.Acting([&] {
        RoutineHandle stopping = gone;  // gone keeps naming the slot
        runner.StopRoutine(stopping);
        runner.StartRoutine(runner.Sleeping("late"));  // in the stopped one's slot, which its old handle names
        for (RoutineHandle h : {early, ticking, timed, gone, later}) scene.Routines().WakeUp(h);
    }));
    later = runner.StartRoutine(runner.Sleeping("later"));
    runner.steps.clear();
    Frames(1);
    // "late" shows up only because a first step runs inside StartRoutine. None of the wakes takes
    // effect in this pass, not even that of "later", whose place in it is still to come.
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"tick", "late", "acted"}));
    runner.steps.clear();
    Frames(2);
    // The wakes for early and later take effect one frame on, and once only. The tick and the 10 s
    // wait keep their own rhythm, and the old handle named gone does not wake "late" in the reused
    // slot.
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"early", "tick", "later", "tick"}));
}

TEST_F(RoutineFixture, AWaitOfNoTimeResumesInTheNextFrameNotTheSamePass) {
    runner.StartRoutine(runner.Noting("zero", 0));
    Frames(3);
    // One note at the start and one for each of three frames. If a wait of zero could resume
    // within the same pass, this endless routine would keep the pass from finishing.
    EXPECT_EQ(runner.steps.size(), 4u);
}

TEST_F(RoutineFixture, ARoutineStartedByAnotherRunsItsFirstStepAtOnceAndTheNextOneAFrameLater) {
    runner.StartRoutine(runner.Acting([&] { runner.StartRoutine(runner.Counting(3)); }));
    Frames(1);
    // "step0" precedes "acted" because the inner start runs the first step before it returns. The
    // new routine's entry lies further on in the same pass, yet it must not be resumed there.
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"step0", "acted"}));
    Frames(1);
    EXPECT_EQ(runner.steps.back(), "step1");
}

TEST_F(RoutineFixture, ARoutineStoppedByAnotherBeforeItsTurnDoesNotResumeNorDoesItsSuccessor) {
    // The stopped routine was due in this pass; the one started in its place takes its entry and
    // must not be woken by the wait it left behind.
    RoutineHandle victim;
    runner.StartRoutine(runner.Acting([&] {
        runner.StopRoutine(victim);
        runner.StartRoutine(runner.Noting("successor", 0));
    }));
    // Started second, so its turn comes after the routine that stops it. The victim is already due
    // in that pass when it is removed.
    victim = runner.StartRoutine(runner.Noting("victim", 0));
    runner.steps.clear();
    Frames(1);
    // The single "successor" is its first step, made inside StartRoutine. A second one here would
    // mean that the victim's wait had woken it.
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"successor", "acted"}));
    Frames(1);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"successor", "acted", "successor"}));
}

TEST_F(RoutineFixture, ManyRoutinesResumeInEntryOrderWithStoppedOnesLeftOutAndTheirEntriesReused) {
    // More routines than one word of frame waits holds, frame and timed waits mixed. Every third
    // one is stopped and its entry at once taken by a newcomer (the last freed first) that waits
    // longer than a frame: it must not be woken by the wait it found there, and then resumes in
    // that entry's place.
    constexpr double kFrame = -1;
    constexpr int kCount = 150;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < kCount; ++i)
        handles.push_back(runner.StartRoutine(runner.Noting(std::to_string(i), i % 2 ? 0.05 : kFrame)));
    for (int i = 0; i < kCount; i += 3) runner.StopRoutine(handles[static_cast<size_t>(i)]);
    // Entries 0, 3, ... 147 were freed in rising order and are filled from the last one back, so
    // new0 lands in 147 and new147 in 0. A wait of 0.15 s is not over after one 0.1 s frame but is
    // after two.
    for (int i = 0; i < kCount; i += 3) runner.StartRoutine(runner.Noting("new" + std::to_string(i), 0.15));
    std::vector<std::string> survivors, withNewcomers;
    for (int i = 0; i < kCount; ++i) {
        if (i % 3 != 0) survivors.push_back(std::to_string(i));
        // Entry i, when divisible by 3, holds the newcomer numbered 150 - 3 - i: entry 0 has
        // new147 and entry 3 has new144.
        withNewcomers.push_back(i % 3 ? std::to_string(i) : "new" + std::to_string(kCount - 3 - i));
    }
    runner.steps.clear();
    Frames(1);
    EXPECT_EQ(runner.steps, survivors);
    runner.steps.clear();
    Frames(1);
    EXPECT_EQ(runner.steps, withNewcomers);
}

// Waits of one length queued frame after frame, among waits of other lengths that land before
// and after them: each routine resumes in the first frame whose time has reached its wait's end,
// and the routines of one frame resume in the order they started.
class Sleeper : public Component {
public:
    // Keeps what is needed to judge a wait afterwards: when it was queued, how long it should last
    // and when it ended.
    struct Resumed {
        int index;
        double queuedAt, seconds, resumedAt;
    };
    std::vector<Resumed>* log = nullptr;
    // Goes through its lengths in turn and starts over, so {2.0, 0.05} alternates a long and a
    // short wait. The log has to be set before the first wait ends.
    Routine Sleeping(int index, std::vector<double> lengths) {
        for (size_t turn = 0;; ++turn) {
            const double seconds = lengths[turn % lengths.size()];
            const double queuedAt = Time().Time();
            co_await WaitSeconds(seconds);
            log->push_back({index, queuedAt, seconds, Time().Time()});
        }
    }
};

TEST(TimedWaitTest, EachRoutineResumesInTheFirstFrameItsTimeHasComeAndInStartOrder) {
    Scene scene;
    Sleeper& sleeper = scene.CreateObject("sleepers").AddComponent<Sleeper>();
    std::vector<Sleeper::Resumed> log;
    sleeper.log = &log;
    const std::vector<std::vector<double>> lengths = {{2.0}, {2.0}, {0.35, 1.75, 0.5}, {2.0, 0.05}, {3.5, 0.2, 2.0},
                                                      {1.0}, {2.0}, {0.75, 2.5}};
    // Forty routines share eight patterns, so five of them have the same waits and come due
    // together, which puts the order within a frame to the test.
    for (int i = 0; i < 40; ++i)
        sleeper.StartRoutine(sleeper.Sleeping(i, lengths[static_cast<size_t>(i) % lengths.size()]));
    std::vector<double> frameTimes = {scene.Time().Time()};
    for (int frame = 0; frame < 600; ++frame) {
        const size_t before = log.size();
        // Every seventh frame is longer, so the ends of the waits do not fall into step with the
        // frames.
        scene.Frame(frame % 7 == 3 ? 0.05f : 1.0f / 30.0f);
        frameTimes.push_back(scene.Time().Time());
        for (size_t k = before; k < log.size(); ++k) {
            const Sleeper::Resumed& r = log[k];
            SCOPED_TRACE("routine " + std::to_string(r.index) + " at frame " + std::to_string(frame));
            EXPECT_GE(r.resumedAt, r.queuedAt + r.seconds);
            // The last entry of frameTimes is this frame and the one before it the previous frame.
            // A wait's end after the previous time and not after the present one means that this
            // was the first frame possible.
            EXPECT_LT(frameTimes[frameTimes.size() - 2], r.queuedAt + r.seconds) << "resumed a frame late";
            if (k > before) {
                // Compares neighbours within one frame only. No routine is stopped here, so the
                // index is also the start order.
                EXPECT_LT(log[k - 1].index, r.index) << "out of start order";
            }
        }
    }
    // Keeps the test from passing on an empty log: the checks above run only for routines that
    // resumed.
    EXPECT_GT(log.size(), 500u) << "most routines woke many times";
}

TEST_F(RoutineFixture, AWaitOfNoTimeWaitsForItsTimeWhenTheClockRunsBack) {
    runner.StartRoutine(runner.Noting("zero", 0));
    runner.steps.clear();
    // The wait ends at time 0, where it was queued. The clock goes to -0.25, then to -0.15, and
    // only the last frame, at 0.05, reaches that end.
    scene.Frame(-0.25f);
    EXPECT_TRUE(runner.steps.empty()) << "the clock stands before the time the wait was queued at";
    scene.Frame(0.1f);
    EXPECT_TRUE(runner.steps.empty());
    scene.Frame(0.2f);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"zero"}));
}

TEST_F(RoutineFixture, RoutinesStoppedDuringLongWaitsLeaveNoPileOfWaitsBehind) {
    runner.StartRoutine(runner.Noting("keeps-going", 0.05));
    for (int i = 0; i < 1000; ++i) {
        RoutineHandle h = runner.StartRoutine(runner.Waiting(100));
        runner.StopRoutine(h);
    }
    // The stopped waits would come due only after 100 s, so the queue has to drop them earlier
    // than that. The frames below check that the one live wait was not dropped with them.
    EXPECT_LT(scene.Routines().QueuedWakeCount(), 50u) << "a thousand stopped waits are not kept for 100 s";
    runner.steps.clear();
    Frames(2);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"keeps-going", "keeps-going"}));
}

TEST_F(RoutineFixture, OwnerDestroyedFromInsideItsRoutine) {
    runner.StartRoutine(runner.DestroysOwner());
    Frames(3);
    // Asks only the scene, because the object and its runner are gone and the fixture's references
    // to them must not be used any more.
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

// Two timers counted the same way, one by a routine stepping every frame and one by a frame
// timer wait, with routines that look at both before and after them in each frame's pass.
class TwinTimers : public Component {
public:
    // Read by both routines, and the tests change it while they run. It has to stay above zero:
    // after ringing, a timer restarts from 0 without waiting, and the loop reaches a wait only if
    // 0 is below the limit.
    float limit = 1;
    bool clamp = false;
    float stepped = 0, counted = 0;
    std::vector<std::string> seen;

    Routine Stepping() {
        for (;;) {
            if (stepped < limit) {
                stepped += Time().SmoothedDeltaTime();
                if (clamp && stepped > limit) stepped = limit;
                co_await NextFrame{};
            } else {
                seen.push_back("stepped rang at " + std::to_string(Time().FrameCount()));
                // No wait follows, so the loop goes round at once and the new count already
                // includes this frame's time.
                stepped = 0;
            }
        }
    }
    Routine Counting() {
        for (;;) {
            if (counted < limit) {
                counted += Time().SmoothedDeltaTime();
                if (clamp && counted > limit) counted = limit;
                // The line above adds the current frame's time and the wait adds that of later
                // frames while this routine sleeps. It has to follow counted and limit as they
                // change from outside, since the tests move both in mid-wait.
                co_await AddUpFrameTimes{counted, limit, clamp};
            } else {
                seen.push_back("counted rang at " + std::to_string(Time().FrameCount()));
                counted = 0;
            }
        }
    }
    Routine Looking(std::string name) {
        for (;;) {
            // Exact comparison on purpose: the two sums must come from the same float additions in
            // the same order.
            if (stepped != counted) seen.push_back(name + " saw them apart at " + std::to_string(Time().FrameCount()));
            co_await NextFrame{};
        }
    }
};

TEST(FrameTimerWaitTest, CountsAsARoutineSteppingEveryFrameWouldWhateverMovesTheTimerOrItsLimit) {
    struct Case {
        const char* name;
        bool clamp;
        std::function<void(TwinTimers&, int frame)> meddle;  // before each frame
    };
    const Case cases[] = {
        {"left alone", false, [](TwinTimers&, int) {}},
        {"clamped at the limit", true, [](TwinTimers&, int) {}},
        {"limit lowered under the timer, then raised", true,
         [](TwinTimers& t, int frame) {
             // Lowered to 0.2, the limit may already lie below the timer, which must then ring in
             // the next pass and not wait for the old limit.
             if (frame == 5) t.limit = 0.2f;
             if (frame == 9) t.limit = 3;
         }},
        {"timer pushed on and set back from outside", false,
         [](TwinTimers& t, int frame) {
             // Both timers get the same push, so any difference afterwards comes from how they
             // count and not from the meddling.
             if (frame % 7 == 3) t.stepped += 0.45f, t.counted += 0.45f;
             if (frame == 20) t.stepped = t.counted = -0.5f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        auto& timers = scene.CreateObject("timers").AddComponent<TwinTimers>();
        timers.clamp = c.clamp;
        // The start order matters: "first" looks before either timer has moved in a frame and
        // "last" after both have. An addition made outside the routine's own place in the pass
        // would be seen by one of them.
        timers.StartRoutine(timers.Looking("first"));
        timers.StartRoutine(timers.Counting());
        timers.StartRoutine(timers.Stepping());
        timers.StartRoutine(timers.Looking("last"));
        std::vector<std::string> stepped, counted;
        for (int frame = 0; frame < 60; ++frame) {
            c.meddle(timers, frame);
            // Frames of 0.31, 0.017, 0.034 and 0.051 s, so that a timer seldom meets its limit
            // exactly and the rounding of the sums counts.
            scene.Frame(frame % 5 == 0 ? 0.31f : 0.017f * static_cast<float>(1 + frame % 3));
            EXPECT_EQ(timers.stepped, timers.counted) << "frame " << frame;
        }
        for (const std::string& line : timers.seen) {
            EXPECT_EQ(line.find("apart"), std::string::npos) << line;
            // "stepped " and "counted " both have 8 characters. Cutting them off leaves lines such
            // as "rang at 12", which can be compared between the two lists.
            if (line.starts_with("stepped")) stepped.push_back(line.substr(8));
            if (line.starts_with("counted")) counted.push_back(line.substr(8));
        }
        // Without this, two empty lists would agree and prove nothing.
        EXPECT_GE(counted.size(), 2u) << "the timer rang again and again";
        EXPECT_EQ(counted, stepped);
    }
}

TEST(FrameTimerWaitTest, StopsCountingWithItsRoutine) {
    Scene scene;
    SceneObject& object = scene.CreateObject("timers");
    auto& timers = object.AddComponent<TwinTimers>();
    // Far more than the few frames here can add up to, so the timer does not ring, and only the
    // two ways of stopping can end the count.
    timers.limit = 100;
    RoutineHandle counting = timers.StartRoutine(timers.Counting());
    scene.Frame(0.1f);
    timers.StopRoutine(counting);
    const float stopped = timers.counted;
    scene.Frame(0.1f);
    EXPECT_EQ(timers.counted, stopped) << "stopped by its handle";
    timers.StartRoutine(timers.Counting());
    scene.Frame(0.1f);
    object.SetActive(false);
    // Taken after the deactivation and before the next frame. Neither the frame spent inactive nor
    // the one after reactivation may add to it.
    const float deactivated = timers.counted;
    scene.Frame(0.1f);
    object.SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(timers.counted, deactivated) << "ended with its object";
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace mf
