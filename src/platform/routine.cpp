#include "platform/routine.h"

#include <algorithm>
#include <iterator>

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

namespace {
RoutineScheduler* SchedulerOf(const RoutineEntry* entry) {
    return entry->ownerRaw ? &entry->ownerRaw->Routines() : nullptr;
}
}  // namespace

void NextFrame::await_suspend(Routine::CoHandle h) const {
    RoutineEntry* e = h.promise().entry;
    RoutineScheduler* s = SchedulerOf(e);
    e->wakeTime = 0;
    e->wakeFrame = s->frame_ + 1;
    s->QueueWake(*e);
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineEntry* e = h.promise().entry;
    RoutineScheduler* s = SchedulerOf(e);
    e->wakeTime = s->now_ + seconds;
    e->wakeFrame = s->frame_ + 1;
    s->QueueWake(*e);
}

void RoutineScheduler::QueueWake(const RoutineEntry& e) {
    const Wake wake{const_cast<RoutineEntry*>(&e), e.wakeTime, e.wakeFrame, e.generation, e.slot};
    if (wake.time <= now_) {
        nextFrame_.push_back(wake);
        return;
    }
    // A routine stopped during a long wait leaves its wait behind until that time comes; when
    // those outnumber the running routines they are swept out, so the heap's size (and its buffer)
    // follows the number of routines rather than how often they are stopped.
    if (timed_.size() > 2 * activeCount_ + 16) {
        std::erase_if(timed_, [](const Wake& w) { return !w.entry->active || w.entry->generation != w.generation; });
        std::make_heap(timed_.begin(), timed_.end(), WakesLater);
    }
    timed_.push_back(wake);
    std::push_heap(timed_.begin(), timed_.end(), WakesLater);
}

RoutineScheduler::~RoutineScheduler() {
    for (RoutineEntry& e : entries_)
        if (e.active && !e.running) {
            e.root.destroy();
            e.active = false;
        }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::CoHandle h = routine.Release();
    if (!h) return {};
    RoutineEntry* e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        e = &entries_.emplace_back();
        e->slot = static_cast<uint32_t>(entries_.size() - 1);
    }
    e->root = e->leaf = h;
    e->owner = Handle<Component>(owner);
    e->ownerRaw = owner;
    e->wakeTime = 0;
    e->wakeFrame = frame_ + 1;
    e->active = true;
    e->stopRequested = false;
    ++e->generation;
    ++activeCount_;
    if (owner) ++owner->routineCount_;
    h.promise().entry = e;
    const RoutineHandle handle{e, e->generation};
    RunStep(*e);
    return handle;
}

void RoutineScheduler::RunStep(RoutineEntry& e) {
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

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (!e.active) return;
    e.active = false;
    e.stopRequested = false;
    e.root.destroy();  // also destroys any nested routine it was awaiting
    e.root = e.leaf = {};
    // Only a live owner is counted down: a destroyed one may be freed already, and is never asked
    // again. Its count may then stay too high, which only costs a needless search.
    if (Component* owner = e.owner.Get()) --owner->routineCount_;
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

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Every pooled object put away comes here for each of its components, most of which own no
    // routine: their count spares them the walk over every entry.
    if (owner->routineCount_ == 0) return;
    for (RoutineEntry& e : entries_) {
        if (e.active && e.ownerRaw == owner) Stop(RoutineHandle{&e, e.generation});
        if (owner->routineCount_ == 0) return;
    }
}

void RoutineScheduler::CollectDue() {
    const double now = now_;
    const long frame = frame_;
    due_.clear();
    // Waits queued this frame before the pass (routines started by the frame steps) are for the
    // next one; a wait of no time that the clock has not reached (it ran back) goes to the heap.
    size_t kept = 0;
    for (const Wake& wake : nextFrame_) {
        if (wake.frame > frame)
            nextFrame_[kept++] = wake;
        else if (wake.time <= now)
            due_.push_back(wake);
        else {
            timed_.push_back(wake);
            std::push_heap(timed_.begin(), timed_.end(), WakesLater);
        }
    }
    nextFrame_.resize(kept);
    const size_t frameWaits = due_.size();
    // A timed wait lies beyond the time it was queued at, so one that is over was queued in an
    // earlier frame: its frame has come.
    while (!timed_.empty() && timed_.front().time <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), WakesLater);
        due_.push_back(timed_.back());
        timed_.pop_back();
    }
    PutInEntryOrder(frameWaits);
}

// The frame waits were queued as routines resumed, which is nearly always entry order already,
// and the timed ones come out of the heap by time: each half is sorted on its own (seldom needed
// for the first) and the two are merged, instead of sorting a whole frame of wanderers anew.
// A slot holds one live wait at a time, so the order among equal slots does not matter.
void RoutineScheduler::PutInEntryOrder(size_t frameWaits) {
    const auto bySlot = [](const Wake& a, const Wake& b) { return a.slot < b.slot; };
    const auto seam = due_.begin() + static_cast<std::ptrdiff_t>(frameWaits);
    if (!std::is_sorted(due_.begin(), seam, bySlot)) std::sort(due_.begin(), seam, bySlot);
    if (!std::is_sorted(seam, due_.end(), bySlot)) std::sort(seam, due_.end(), bySlot);
    if (seam == due_.begin() || seam == due_.end() || !bySlot(*seam, *(seam - 1))) return;
    merged_.clear();
    std::merge(due_.begin(), seam, seam, due_.end(), std::back_inserter(merged_), bySlot);
    due_.swap(merged_);
}

void RoutineScheduler::ResumeDue() {
    // The routines whose wait is over when the pass begins, resumed in the order of their entries.
    // Routines started or suspended during the pass wait for a later frame, and one stopped before
    // its turn has a stale wait.
    CollectDue();
    for (const Wake& wake : due_) {
        RoutineEntry& e = *wake.entry;
        if (!e.active || e.running || e.generation != wake.generation) continue;
        // The owner check is only a safety net: destroying or deactivating an owner stops its
        // routines there and then.
        Component* owner = e.owner.Get();
        if (!owner || !owner->Object().ActiveInHierarchy()) {
            Finish(e);
            continue;
        }
        RunStep(e);
    }
    due_.clear();
}

}  // namespace mf
