#pragma once
// Routines: frame-spread procedures on C++20 coroutines. A routine's first step runs at once,
// inside the start call, up to its first wait. It can wait one frame, a number of seconds of game
// time, or for another routine (`co_await Child()` runs the child to its end first). It ends when
// it returns, when it is stopped through its handle, or when its owner is destroyed or its owner's
// scene object becomes inactive. A stopped routine's frame is destroyed at once, so it never
// resumes into a freed object.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace mf {

class Component;
class RoutineScheduler;
struct AddUpFrameTimes;

// Where a running routine stands; owned by the scheduler.
struct RoutineEntry {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost routine that is awaiting
    Handle<Component> owner;
    Component* ownerRaw = nullptr;
    RoutineScheduler* scheduler = nullptr;        // the one that started it, which its waits queue on
    const AddUpFrameTimes* frameTimer = nullptr;  // the timer it waits on, while it waits on one
    // The game time its frame wait is over by (no later than the time it was queued at, unless the
    // clock runs back before the wait's frame comes).
    double frameWaitTime = 0;
    // The next routine of the same owner, by slot: an owner's routines are chained, so that stopping
    // them all visits those alone. One started for an owner destroyed already is not chained
    // (`chained` is false): it ends at its next turn, by when the owner may have been freed.
    RoutineEntry* nextOfOwner = nullptr;
    uint32_t generation = 0;
    uint32_t slot = 0;  // its place among the scheduler's entries: due routines resume in this order
    bool chained = false;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
    bool waitsForWake = false;  // suspended on WaitToBeWoken, with no wait queued
};

class Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> parent;
        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
        // Routine frames come from a recycling store (routine.cpp): a haptic tick, a puff or a
        // bump starts a short routine every few frames, and a frame of play stays free of heap
        // allocations once the store holds the frames the game needs at once.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine from another one runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        handle_.promise().parent = parent;
        handle_.promise().entry = parent.promise().entry;
        handle_.promise().entry->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

    CoHandle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(CoHandle h) : handle_(h) {}
    CoHandle handle_;
};

// Wait until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Wait a number of seconds of game time (at least one frame).
struct WaitSeconds {
    double seconds = 0;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Wait until something wakes the routine through its handle (RoutineScheduler::WakeUp); no step of it
// runs meanwhile, however many frames go by. For a routine that would look at the same thing every
// frame when what it watches can tell the frame that thing changes.
struct WaitToBeWoken {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept { h.promise().entry->waitsForWake = true; }
    void await_resume() const noexcept {}
};

// Waits for the next frame, then frame after frame while `timer` is below `limit`, adding the
// smoothed frame time to it in the routine's turn of each, as `co_await NextFrame{}; while (timer <
// limit) { timer += dt; co_await NextFrame{}; }` would (with `clampToLimit`, an addition that passes
// the limit stops at it). The routine resumes in the first frame whose turn finds the timer at or
// past the limit. Both are read afresh each frame, since others may move them. The scheduler does
// the adding itself, so a frame of counting resumes nothing: a timer that runs for seconds costs a
// few instructions a frame instead of a routine's step.
struct AddUpFrameTimes {
    float& timer;
    const float& limit;
    bool clampToLimit = false;
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
    // One frame's turn: false once the timer has reached the limit and the routine is to resume.
    bool CountsOn(float dt) const {
        if (!(timer < limit)) return false;
        timer += dt;
        if (clampToLimit && timer > limit) timer = limit;
        return true;
    }
};

// Names a started routine so it can be stopped; reads as not running once it has ended.
struct RoutineHandle {
    RoutineEntry* entry = nullptr;
    uint32_t generation = 0;
    bool IsRunning() const {
        return entry && entry->active && entry->generation == generation && !entry->stopRequested;
    }
    explicit operator bool() const { return IsRunning(); }
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    // The scene sets the clock at the start of each frame, before anything can start a routine: the
    // frame waits queued until then fall due in this frame's pass. `smoothedDelta` is the frame time
    // the timers of AddUpFrameTimes count by.
    void SetClock(double now, long frame, float smoothedDelta) {
        now_ = now, frame_ = frame, smoothedDelta_ = smoothedDelta;
        for (size_t word = 0; word < frameWaits_.size(); ++word) {
            dueFrameWaits_[word] |= frameWaits_[word];
            frameWaits_[word] = 0;
        }
    }
    // Resumes every routine whose wait is over; stops those whose owner is gone or inactive.
    void ResumeDue();
    // Ends a routine's WaitToBeWoken: it resumes in the next pass that has not begun (this frame's when
    // woken before it), at its place in entry order, as though it had waited for that frame. A routine
    // that has ended or waits for anything else is left as it is.
    void WakeUp(RoutineHandle handle);
    size_t ActiveCount() const { return activeCount_; }
    // Waits held for a later frame, stale ones of stopped routines included.
    size_t QueuedWakeCount() const;

    double Now() const { return now_; }
    long Frame() const { return frame_; }

private:
    // A wait for a later time, as it was when the routine suspended. It is stale once its routine
    // has ended (the entry is inactive or holds a later routine); a routine waits on one at a time.
    struct Wake {
        double time;
        uint32_t generation;
        uint32_t slot;  // its entry: bySlot_[slot]
    };
    // The heap's order, the earliest wake on top, and a pass's order. Kept as types so the heap's
    // steps compare inline instead of calling through a pointer.
    struct WakesLater {
        bool operator()(const Wake& a, const Wake& b) const { return a.time > b.time; }
    };
    struct BySlot {
        bool operator()(const Wake& a, const Wake& b) const { return a.slot < b.slot; }
    };
    // Timed waits queued in time order, as waits of one length queued frame after frame are: the
    // earliest is at the front, so queueing one and taking it out cost a few instructions instead of
    // the heap's climbs through a thousand waits.
    struct InOrderWakes {
        std::vector<Wake> wakes;
        size_t front = 0;  // the ones before it were taken out
        bool Empty() const { return front == wakes.size(); }
        const Wake& Front() const { return wakes[front]; }
        bool Keeps(double time) const { return Empty() || wakes.back().time <= time; }
        void Push(const Wake& wake);
        Wake TakeFront();
        size_t Size() const { return wakes.size() - front; }
    };
    static constexpr uint64_t SlotBit(uint32_t slot) { return uint64_t{1} << (slot % 64); }
    void Finish(RoutineEntry& entry);
    void RunStep(RoutineEntry& entry);
    RoutineEntry& NewEntry();
    void ChainToOwner(RoutineEntry& entry, Component& owner);
    void UnchainFromOwner(RoutineEntry& entry);
    // Called by the waits when a routine suspends: over by `time` of game time, and not before the
    // next frame in any case. A wait that is over by then is a bit of the routine's slot: a routine
    // waits on one thing at a time, and one that ends clears its bit.
    void QueueWake(RoutineEntry& entry, double time) {
        if (time <= now_) {
            entry.frameWaitTime = time;
            frameWaits_[entry.slot / 64] |= SlotBit(entry.slot);
        } else {
            QueueTimedWake({time, entry.generation, entry.slot});
        }
    }
    void QueueTimedWake(const Wake& wake);
    bool IsStale(const Wake& wake) const {
        const RoutineEntry& e = *bySlot_[wake.slot];
        return !e.active || e.generation != wake.generation;
    }
    void SweepStaleWakes();
    void ForgetFrameWait(uint32_t slot) {
        frameWaits_[slot / 64] &= ~SlotBit(slot);
        dueFrameWaits_[slot / 64] &= ~SlotBit(slot);
    }
    // Fills dueTimed_ with the timed waits that are over, in entry order.
    void CollectDueTimed();
    // The lowest slot whose frame wait is due from `word` on, taken off the due set; false when none.
    bool TakeDueFrameWait(size_t& word, uint32_t& slot);
    // Resumes one due routine, or finishes it when its owner has gone.
    void Resume(RoutineEntry& entry);
    void ResumeTimed(const Wake& wake);
    void ResumeFrameWait(uint32_t slot);

    std::deque<RoutineEntry> entries_;  // stable addresses: running routines hold pointers into it
    std::vector<RoutineEntry*> bySlot_;
    std::vector<RoutineEntry*> free_;
    // One bit per slot: frame waits queued this frame (due in the next one), and those due in this
    // frame's pass. A pass reads them in slot order, which is entry order, with no list to sort.
    std::vector<uint64_t> frameWaits_;
    std::vector<uint64_t> dueFrameWaits_;
    // Waits for a later time: those queued in time order, and the others kept as a heap with the
    // earliest on top. A frame with nothing due looks at the front of one and the top of the other.
    InOrderWakes inOrder_;
    std::vector<Wake> timed_;
    std::vector<Wake> dueTimed_;  // the timed waits of one pass, kept for its buffer
    size_t activeCount_ = 0;
    bool inPass_ = false;  // a wake during a pass would land among the slots it has walked already
    double now_ = 0;
    long frame_ = 0;
    float smoothedDelta_ = 0;

    friend struct NextFrame;
    friend struct WaitSeconds;
    friend struct AddUpFrameTimes;
};

// Every frame-spread routine comes here once a frame: kept out of a call.
inline void NextFrame::await_suspend(Routine::CoHandle h) const {
    RoutineEntry& e = *h.promise().entry;
    e.scheduler->QueueWake(e, 0);
}

inline void AddUpFrameTimes::await_suspend(Routine::CoHandle h) const {
    RoutineEntry& e = *h.promise().entry;
    e.frameTimer = this;
    e.scheduler->QueueWake(e, 0);
}

}  // namespace mf
