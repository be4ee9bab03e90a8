#include "platform/routine.h"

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
    e->wakeTime = 0;
    e->wakeFrame = SchedulerOf(e)->frame_ + 1;
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineEntry* e = h.promise().entry;
    RoutineScheduler* s = SchedulerOf(e);
    e->wakeTime = s->now_ + seconds;
    e->wakeFrame = s->frame_ + 1;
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

void RoutineScheduler::ResumeDue() {
    const double now = now_;
    const long frame = frame_;
    // Routines started during this pass have already run their first step and wait for a later frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = entries_[i];
        if (!e.active || e.running) continue;
        // The wait is read first: it lies in the entry itself, while the owner check follows the
        // owner's life token and object into memory the frame has not touched. The owner check is
        // only a safety net: destroying or deactivating an owner stops its routines there and then.
        if (e.wakeFrame > frame || e.wakeTime > now) continue;
        Component* owner = e.owner.Get();
        if (!owner || !owner->Object().ActiveInHierarchy()) {
            Finish(e);
            continue;
        }
        RunStep(e);
    }
}

}  // namespace mf
