#include "platform/routine.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/component.h"
#include "platform/scene_object.h"

namespace mf {

namespace {

// Freed routine frames, kept by size (rounded up to 64 bytes) for the next routine of that size.
// Routines live on the one frame loop, so the store needs no lock. Frames larger than the largest
// class go straight to the heap.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* freeFrames[kFrameClasses] = {};

std::size_t FrameClassOf(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t frameClass = FrameClassOf(size);
    if (frameClass >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* reused = freeFrames[frameClass]) {
        freeFrames[frameClass] = reused->next;
        return reused;
    }
    return ::operator new(frameClass* kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t frameClass = FrameClassOf(size);
    if (frameClass >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = freeFrames[frameClass];
    freeFrames[frameClass] = freed;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.entry->leaf = p.parent;
        return p.parent;  // the awaiting routine carries on in the same step
    }
    return std::noop_coroutine();
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineEntry& e = *h.promise().entry;
    e.scheduler->QueueWake(e, e.scheduler->now_ + seconds);
}

void RoutineScheduler::InOrderWakes::Push(const Wake& wake) {
    // The taken ones are dropped once they are half of the buffer, so it stays near the number of
    // waits it holds and is never grown again once it has room for them.
    if (front > 0 && 2 * front >= wakes.size()) {
        wakes.erase(wakes.begin(), wakes.begin() + static_cast<std::ptrdiff_t>(front));
        front = 0;
    }
    wakes.push_back(wake);
}

RoutineScheduler::Wake RoutineScheduler::InOrderWakes::TakeFront() {
    const Wake wake = wakes[front++];
    if (Empty()) {
        wakes.clear();
        front = 0;
    }
    return wake;
}

void RoutineScheduler::SweepStaleWakes() {
    const auto stale = [this](const Wake& w) { return IsStale(w); };
    inOrder_.wakes.erase(std::remove_if(inOrder_.wakes.begin() + static_cast<std::ptrdiff_t>(inOrder_.front),
                                        inOrder_.wakes.end(), stale),
                         inOrder_.wakes.end());
    std::erase_if(timed_, stale);
    std::make_heap(timed_.begin(), timed_.end(), WakesLater{});
}

void RoutineScheduler::QueueTimedWake(const Wake& wake) {
    // A routine stopped during a long wait leaves its wait behind until that time comes; when
    // those outnumber the running routines they are swept out, so the waits' size (and their
    // buffers) follow the number of routines rather than how often they are stopped.
    if (inOrder_.Size() + timed_.size() > 2 * activeCount_ + 16) SweepStaleWakes();
    if (inOrder_.Keeps(wake.time)) {
        inOrder_.Push(wake);
        return;
    }
    timed_.push_back(wake);
    std::push_heap(timed_.begin(), timed_.end(), WakesLater{});
}

size_t RoutineScheduler::QueuedWakeCount() const {
    size_t count = inOrder_.Size() + timed_.size();
    for (size_t word = 0; word < frameWaits_.size(); ++word)
        count += static_cast<size_t>(std::popcount(frameWaits_[word] | dueFrameWaits_[word]));
    return count;
}

RoutineScheduler::~RoutineScheduler() {
    for (RoutineEntry& e : entries_)
        if (e.active && !e.running) {
            e.root.destroy();
            e.active = false;
        }
}

RoutineEntry& RoutineScheduler::NewEntry() {
    if (!free_.empty()) {
        RoutineEntry* reused = free_.back();
        free_.pop_back();
        return *reused;
    }
    RoutineEntry& e = entries_.emplace_back();
    e.slot = static_cast<uint32_t>(bySlot_.size());
    bySlot_.push_back(&e);
    if (e.slot % 64 == 0) {
        frameWaits_.push_back(0);
        dueFrameWaits_.push_back(0);
    }
    return e;
}

// Every resume comes through here: kept inline in the pass, which resumes a few hundred a frame.
[[gnu::always_inline]] inline void RoutineScheduler::RunStep(RoutineEntry& e) {
    e.running = true;
    try {
        e.leaf.resume();
    } catch (...) {
        e.running = false;
        Finish(e);
        throw;
    }
    e.running = false;
    if (e.root.done() || e.stopRequested) Finish(e);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::CoHandle h = routine.Release();
    if (!h) return {};
    RoutineEntry* e = &NewEntry();
    e->root = e->leaf = h;
    e->owner = Handle<Component>(owner);
    e->ownerRaw = owner;
    e->scheduler = this;
    e->active = true;
    e->stopRequested = false;
    ++e->generation;
    ++activeCount_;
    if (owner && !owner->IsDestroyed()) ChainToOwner(*e, *owner);
    h.promise().entry = e;
    const RoutineHandle handle{e, e->generation};
    RunStep(*e);
    return handle;
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (!e.active) return;
    e.active = false;
    e.stopRequested = false;
    e.waitsForWake = false;
    e.root.destroy();  // also destroys any nested routine it was awaiting
    e.root = e.leaf = {};
    e.frameTimer = nullptr;
    // A frame wait is its slot's bit, which the next routine in the slot must not inherit.
    ForgetFrameWait(e.slot);
    UnchainFromOwner(e);
    e.owner.Reset();
    e.ownerRaw = nullptr;
    --activeCount_;
    free_.push_back(&e);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.IsRunning()) return;
    RoutineEntry& e = *handle.entry;
    if (e.running) {
        e.stopRequested = true;  // destroyed as soon as its current step returns
        return;
    }
    Finish(e);
}

void RoutineScheduler::ChainToOwner(RoutineEntry& e, Component& owner) {
    // Slot order, so that stopping them all ends them in the order a walk over every entry would:
    // the entries freed last are taken first, and that order is the order later routines resume in.
    RoutineEntry** link = &owner.routines_;
    while (*link && (*link)->slot < e.slot) link = &(*link)->nextOfOwner;
    e.nextOfOwner = *link;
    *link = &e;
    e.chained = true;
}

void RoutineScheduler::UnchainFromOwner(RoutineEntry& e) {
    if (!e.chained) return;
    RoutineEntry** link = &e.ownerRaw->routines_;
    while (*link != &e) link = &(*link)->nextOfOwner;
    *link = e.nextOfOwner;
    e.nextOfOwner = nullptr;
    e.chained = false;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // In slot order, each slot once, as a walk over every entry would go. A routine's end may end or
    // start others, so the chain is read afresh from its first after each; one running now is only
    // asked to stop, and ends when its step returns.
    bool passedAny = false;
    uint32_t passed = 0;
    for (RoutineEntry* e = owner->routines_; e;) {
        if (passedAny && e->slot <= passed) {
            e = e->nextOfOwner;
            continue;
        }
        passedAny = true;
        passed = e->slot;
        if (e->running) {
            Stop(RoutineHandle{e, e->generation});
            e = e->nextOfOwner;
            continue;
        }
        Finish(*e);
        e = owner->routines_;
    }
}

void RoutineScheduler::CollectDueTimed() {
    // A timed wait lies beyond the time it was queued at, so one that is over was queued in an
    // earlier frame: its frame has come.
    dueTimed_.clear();
    while (!inOrder_.Empty() && inOrder_.Front().time <= now_) dueTimed_.push_back(inOrder_.TakeFront());
    while (!timed_.empty() && timed_.front().time <= now_) {
        std::pop_heap(timed_.begin(), timed_.end(), WakesLater{});
        dueTimed_.push_back(timed_.back());
        timed_.pop_back();
    }
    if (dueTimed_.size() > 1) std::sort(dueTimed_.begin(), dueTimed_.end(), BySlot{});
}

bool RoutineScheduler::TakeDueFrameWait(size_t& word, uint32_t& slot) {
    // The word is read afresh each time: the routine resumed before may have stopped a later one.
    for (; word < dueFrameWaits_.size(); ++word)
        if (const uint64_t bits = dueFrameWaits_[word]) {
            dueFrameWaits_[word] = bits & (bits - 1);
            slot = static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
            return true;
        }
    return false;
}

[[gnu::always_inline]] inline void RoutineScheduler::Resume(RoutineEntry& e) {
    if (!e.active || e.running) return;
    // The owner check is only a safety net: destroying or deactivating an owner stops its
    // routines there and then.
    Component* owner = e.owner.Get();
    if (!owner || !owner->Object().ActiveInHierarchy()) {
        Finish(e);
        return;
    }
    if (const AddUpFrameTimes* timer = e.frameTimer) {
        if (timer->CountsOn(smoothedDelta_)) {
            QueueWake(e, 0);
            return;
        }
        e.frameTimer = nullptr;
    }
    RunStep(e);
}

// Timed waits fall due a few a frame, against scores of frame waits: kept out of the pass's loop.
[[gnu::noinline]] void RoutineScheduler::ResumeTimed(const Wake& wake) {
    RoutineEntry& e = *bySlot_[wake.slot];
    if (e.generation == wake.generation) Resume(e);
}

[[gnu::always_inline]] inline void RoutineScheduler::ResumeFrameWait(uint32_t slot) {
    RoutineEntry& e = *bySlot_[slot];
    // A wait of no time that the clock has not reached (it ran back) waits for that time.
    if (e.frameWaitTime > now_) {
        QueueTimedWake({e.frameWaitTime, e.generation, slot});
        return;
    }
    Resume(e);
}

void RoutineScheduler::WakeUp(RoutineHandle handle) {
    if (!handle.IsRunning() || !handle.entry->waitsForWake) return;
    RoutineEntry& e = *handle.entry;
    e.waitsForWake = false;
    e.frameWaitTime = -std::numeric_limits<double>::infinity();
    (inPass_ ? frameWaits_ : dueFrameWaits_)[e.slot / 64] |= SlotBit(e.slot);
}

void RoutineScheduler::ResumeDue() {
    // The routines whose wait is over when the pass begins, resumed in the order of their entries:
    // the frame waits (set due when the frame began) and the timed ones, each in that order,
    // merged as they go. Routines started or suspended during the pass wait for a later frame
    // (their waits queue on the next frame's bits and the heap, not on what is walked here), and
    // one stopped before its turn has lost its bit or left a stale timed wait. A slot holds one
    // live wait at a time, so the order among equal slots does not matter.
    struct PassUnderWay {
        bool& flag;
        explicit PassUnderWay(bool& f) : flag(f) { flag = true; }
        ~PassUnderWay() { flag = false; }
    } passUnderWay(inPass_);
    CollectDueTimed();
    const Wake* timedWait = dueTimed_.data();
    const Wake* const timedEnd = timedWait + dueTimed_.size();
    size_t word = 0;
    uint32_t slot = 0;
    while (TakeDueFrameWait(word, slot)) {
        for (; timedWait != timedEnd && timedWait->slot < slot; ++timedWait) ResumeTimed(*timedWait);
        ResumeFrameWait(slot);
    }
    for (; timedWait != timedEnd; ++timedWait) ResumeTimed(*timedWait);
    dueTimed_.clear();
}

}  // namespace mf
