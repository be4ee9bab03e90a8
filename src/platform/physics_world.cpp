/*
 * Colliders live in numbered slots shared by three parallel arrays, and ray and sphere queries
 * walk those slots in order, testing the live colliders whose layer the mask contains. A fixed
 * step first records each slot's box as it stands, then tries every usable trigger against the
 * other slots, and last ends the contacts that were not met again. Handlers run in the middle of
 * these loops and may add or remove colliders, so removal only empties a slot or marks a contact
 * dead. Compact closes the gaps once reporting_ is back to zero, which keeps slot numbers and
 * contact indexes valid until then.
 */
#include "platform/physics_world.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace mf {

// A collider may outlive the world, so its back pointer is cleared here. Emptied slots are null
// and have to be passed over.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_)
        if (c) c->world_ = nullptr, c->slot_ = -1;
}

void PhysicsWorld::AttachTo(Scene& scene) {
    if (scene_ == &scene) return;
    Detach();
    scene_ = &scene;
    scene.Provide(this);
    scene.AddFrameSystem(this);
    std::vector<Collider*> already;
    scene.FindAll(already);
    // Register ignores a collider that already belongs to this world, so one that joined earlier
    // is not listed twice.
    for (Collider* c : already)
        if (c->IsLive()) Register(c);
}

// Cuts only the ties to the scene; colliders already registered keep their slots and their
// contacts.
void PhysicsWorld::Detach() {
    if (!scene_) return;
    scene_->RemoveFrameSystem(this);
    // The service is cleared only while it still names this world, so another world provided since
    // then stays in place.
    if (scene_->Service<PhysicsWorld>() == this) scene_->Provide<PhysicsWorld>(nullptr);
    scene_ = nullptr;
}

// ---- registration ----

bool PhysicsWorld::Usable(const Collider* collider) { return collider && collider->IsLive(); }

// Appends one entry to each of the three arrays, so that a single slot number indexes them all. A
// collider that joins during a step gets a slot at or beyond keptCount_, and its bounds are
// therefore read live. Coming from another world, it leaves that one first, which reports its
// contacts there as left.
void PhysicsWorld::Register(Collider* collider) {
    if (collider->world_ == this) return;
    if (collider->world_) collider->world_->Unregister(collider);
    collider->world_ = this;
    collider->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(collider);
    Kept& kept = kept_.emplace_back();
    // Later casts to BoxCollider rest on this flag, which is read once, on joining.
    kept.box = collider->ShapeKind() == Collider::Kind::Box;
    startBoxes_.emplace_back();
    ++liveCount_;
}

void PhysicsWorld::RemoveFromList(Collider* collider) {
    // The slot must still hold this very collider. After a first removal slot_ is -1, so a second
    // call leaves liveCount_ alone.
    if (collider->slot_ >= 0 && collider->slot_ < static_cast<int>(colliders_.size()) &&
        colliders_[collider->slot_] == collider) {
        // Emptied rather than erased: a loop further up the call stack may be walking these slots
        // by index.
        colliders_[collider->slot_] = nullptr;
        --liveCount_;
        needsCompact_ = true;
    }
    collider->world_ = nullptr;
    collider->slot_ = -1;
}

// The collider leaves its slot before its contacts are reported, so handlers that query the world
// no longer find it. The reports still reach it, because they go through the pointers held in the
// contact.
void PhysicsWorld::Unregister(Collider* collider) {
    RemoveFromList(collider);
    LeaveAllContactsOf(collider);
    if (reporting_ == 0) Compact();
}

// Marks the contacts dead without calling a handler, since the collider is going away. FindContact
// and ReportLostContacts skip dead contacts, so the stale pointers are not followed before Compact
// erases them.
void PhysicsWorld::Forget(Collider* collider) {
    RemoveFromList(collider);
    for (Contact& contact : contacts_)
        if (contact.trigger == collider || contact.other == collider) contact.alive = false;
    needsCompact_ = true;
    if (reporting_ == 0) Compact();
}

// Must not run while a caller holds a slot number or a contact index, which is why callers check
// reporting_ first. Order is preserved, and both ray ties and the choice of which trigger settles
// a pair depend on it. For example, slots A, null, C become A, C: C's three entries move from 2 to
// 1 and its slot_ becomes 1. The write position never passes the read position, so no unread entry
// is overwritten.
void PhysicsWorld::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (!colliders_[i]) continue;
        colliders_[kept] = colliders_[i];
        kept_[kept] = kept_[i];
        startBoxes_[kept] = startBoxes_[i];
        colliders_[kept]->slot_ = static_cast<int>(kept);
        ++kept;
    }
    colliders_.resize(kept);
    kept_.resize(kept);
    startBoxes_.resize(kept);
    std::erase_if(contacts_, [](const Contact& c) { return !c.alive; });
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) const {
    const RaySlabs slabs(ray);
    const Collider* best = nullptr;
    // Shrinks with each better hit. With a limit of 10 and hits at 10, 7 and 7 in slot order, the
    // first is taken because the limit itself counts, the second replaces it, and the third loses
    // the tie.
    float bestDistance = maxDistance;
    Vector3 bestNormal;
    for (const Collider* c : colliders_) {
        if (!c || !mask.Contains(c->Layer()) || !Usable(c)) continue;
        float distance = 0;
        Vector3 normal;
        // Only a hit within bestDistance can matter below, so the collider may skip a farther one.
        if (c->RaycastWithin(slabs, bestDistance, distance, normal) && distance <= bestDistance) {
            if (best && distance == bestDistance) continue;  // the first registered wins a tie
            best = c, bestDistance = distance, bestNormal = normal;
        }
    }
    // On a miss the caller's hit is left as it was.
    if (!best) return false;
    hit.point = ray.GetPoint(bestDistance);
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    hit.collider = Handle<Collider>(const_cast<Collider*>(best));
    return true;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask) const {
    RaycastHit hit;
    if (!Raycast(ray, hit, maxDistance, mask)) return std::nullopt;
    return hit;
}

// A tie goes to the lower slot, as in Raycast. Against a hit at 5 in slot 3, another at 5 wins
// from slot 1 but not from slot 4.
bool PhysicsWorld::HitBefore(const Collider& collider, const RaySlabs& ray, float distance, int slot) {
    float at = 0;
    Vector3 normal;
    if (!collider.RaycastWithin(ray, distance, at, normal)) return false;
    return at < distance || (at == distance && collider.slot_ < slot);
}

// Works in two passes: the first finds the target's own nearest hit, the second looks for any
// other collider that would beat it. The second can stop at the first such collider, because it
// need not be the nearest. The blocker changes only when the second pass finds one; a ray that
// misses the target leaves it alone.
bool PhysicsWorld::NearestHitIsOn(const SceneObject& target, const Ray& ray, float maxDistance, LayerMask mask,
                                  Handle<Collider>& blocker) const {
    const auto onTarget = [&target](const Collider* c) {
        return &c->Object() == &target || c->Object().IsChildOf(&target);
    };
    const RaySlabs slabs(ray);
    // The target's own nearest hit, ranked as Raycast ranks hits.
    int targetSlot = -1;
    float targetDistance = maxDistance;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const Collider* c = colliders_[i];
        if (!Queried(c, mask) || !onTarget(c)) continue;
        float distance = 0;
        Vector3 normal;
        if (c->RaycastWithin(slabs, targetDistance, distance, normal) && distance <= targetDistance &&
            (targetSlot < 0 || distance < targetDistance))
            targetSlot = static_cast<int>(i), targetDistance = distance;
    }
    if (targetSlot < 0) return false;
    // Anything else that Raycast would put first says no.
    const Collider* suspect = blocker.Get();
    // The remembered blocker may be gone, in another world, outside the mask or part of the target
    // by now, so it is checked afresh before it may decide the answer.
    if (suspect && suspect->world_ == this && Queried(suspect, mask) && !onTarget(suspect) &&
        HitBefore(*suspect, slabs, targetDistance, targetSlot))
        return false;
    for (Collider* c : colliders_) {
        // The suspect was either ruled out or found not to be in front, so testing it again could
        // not change the result.
        if (c == suspect || !Queried(c, mask) || onTarget(c)) continue;
        if (HitBefore(*c, slabs, targetDistance, targetSlot)) {
            blocker = Handle<Collider>(c);
            return false;
        }
    }
    return true;
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, LayerMask mask) const {
    const RaySlabs slabs(ray);
    int count = 0;
    for (Collider* c : colliders_) {
        // Slot order, not distance, decides which hits fit. An empty span returns 0 before any
        // collider is tested.
        if (count >= static_cast<int>(hits.size())) break;
        if (!c || !mask.Contains(c->Layer()) || !Usable(c)) continue;
        float distance = 0;
        Vector3 normal;
        if (!c->RaycastWithin(slabs, maxDistance, distance, normal) || distance > maxDistance) continue;
        RaycastHit& hit = hits[count++];
        hit.point = ray.GetPoint(distance);
        hit.normal = normal;
        hit.distance = distance;
        hit.collider = Handle<Collider>(c);
    }
    return count;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::span<Collider*> out) const {
    int count = 0;
    for (Collider* c : colliders_) {
        if (count >= static_cast<int>(out.size())) break;
        if (!c || !mask.Contains(c->Layer()) || !Usable(c)) continue;
        if (c->OverlapsSphere(center, radius)) out[count++] = c;
    }
    return count;
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, LayerMask mask) const {
    for (const Collider* c : colliders_)
        if (c && mask.Contains(c->Layer()) && Usable(c) && c->OverlapsSphere(center, radius)) return true;
    return false;
}

// The world has one shared candidate list, and the first search to come holds it. A second search
// made meanwhile leaves gathered_ false, so it cannot overwrite the list the first is still
// reading.
PhysicsWorld::SphereChecks::SphereChecks(const PhysicsWorld& world, LayerMask mask) : world_(world), mask_(mask) {
    if (world.sphereCandidatesHeld_) return;
    world.sphereCandidatesHeld_ = gathered_ = true;
    world.sphereCandidates_.clear();
    for (const Collider* c : world.colliders_)
        if (world.Queried(c, mask)) world.sphereCandidates_.push_back({c->GrownBounds(), c});
}

PhysicsWorld::SphereChecks::~SphereChecks() {
    // Only the search that took the list gives it back; a nested one ending early must not release
    // the outer one's hold.
    if (gathered_) world_.sphereCandidatesHeld_ = false;
}

bool PhysicsWorld::SphereChecks::Touches(Vector3 center, float radius) const {
    if (!gathered_) return world_.CheckSphere(center, radius, mask_);
    // The grown box only rules candidates out; a sphere that comes near it is still decided by
    // OverlapsSphere.
    for (const SphereCandidate& candidate : world_.sphereCandidates_)
        if (!candidate.grown.ApartFrom(center, radius) && candidate.collider->OverlapsSphere(center, radius))
            return true;
    return false;
}

// ---- trigger contacts ----

int PhysicsWorld::ContactCount() const {
    // Contacts that ended stay in the list until Compact runs, so its size may be too high.
    return static_cast<int>(
        std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.alive; }));
}

// Compared bit for bit as a whole.
static_assert(sizeof(BoxCollider::RootTurn) == 13 * sizeof(float));

bool PhysicsWorld::AnyTriggerTakesPart() const {
    for (const Collider* c : colliders_)
        if (c && c->isTrigger && Usable(c)) return true;
    return false;
}

namespace {

// The scale, centre and size of two turns, compared bit for bit.
bool SameReach(const BoxCollider::RootTurn& a, const BoxCollider::RootTurn& b) {
    // Compares from scale to the end of the struct and so leaves out what lies before it, the
    // rotation among it. This depends on the member order. Bitwise, 0.0 and -0.0 differ, which
    // costs no more than working the reach out again.
    return std::memcmp(&a.scale, &b.scale, sizeof a - offsetof(BoxCollider::RootTurn, scale)) == 0;
}

}  // namespace

// Only reads, so that a box standing still costs a few comparisons. The two branches use separate
// flags, and KeepStartOf clears the one that does not apply; a box that gains or loses a parent
// therefore fails here and is read anew.
bool PhysicsWorld::StillAsRead(const BoxCollider& box, const Kept& kept) {
    const SceneObject& o = box.Object();
    if (o.Parent()) {
        // Read under a parent last time, its stamp kept (the root's own flags were cleared then).
        return kept.stampKnown && o.WorldStamp() == kept.stamp &&
               std::memcmp(&box.center, &kept.stampCenter, sizeof box.center) == 0 &&
               std::memcmp(&box.size, &kept.stampSize, sizeof box.size) == 0;
    }
    return kept.nowKnown && o.OwnEdits() == kept.edits &&
           std::memcmp(&box.center, &kept.now.turn.center, sizeof box.center) == 0 &&
           std::memcmp(&box.size, &kept.now.turn.size, sizeof box.size) == 0;
}

bool PhysicsWorld::HoldsUnderParent(const BoxCollider& box, Kept& kept) {
    // The world bounds follow from the world transform, the centre and the size alone.
    const uint64_t stamp = box.Object().WorldStamp();
    // Compared before the record is overwritten below; the other way round it would match every
    // time.
    const bool holds = kept.stampKnown && stamp == kept.stamp &&
                       std::memcmp(&box.center, &kept.stampCenter, sizeof box.center) == 0 &&
                       std::memcmp(&box.size, &kept.stampSize, sizeof box.size) == 0;
    kept.stampKnown = true;
    kept.stamp = stamp, kept.stampCenter = box.center, kept.stampSize = box.size;
    return holds;
}

// Picks the cheapest way to a start box that still encloses the collider. The slot must not be
// empty. Colliders without a readable root shape get their exact world bounds, a box that only
// moved gets its kept span at the new position, and a box that turned or changed shape gets a
// rough box.
void PhysicsWorld::KeepStartOf(size_t slot) {
    const Collider& c = *colliders_[slot];
    Kept& kept = kept_[slot];
    StartBox& start = startBoxes_[slot];
    if (!kept.box || !static_cast<const BoxCollider&>(c).ReadRootShape(kept.now)) {
        // What was kept for a root shape no longer applies, so it must not vouch for the box in a
        // later step.
        kept.nowKnown = kept.spanKnown = kept.reachKnown = false;
        if (kept.box && HoldsUnderParent(static_cast<const BoxCollider&>(c), kept)) return;
        start = {Corners::Of(c.WorldBounds()), false};
        return;
    }
    kept.stampKnown = false;
    kept.nowKnown = true;
    kept.edits = c.Object().OwnEdits();
    const BoxCollider::RootShape& now = kept.now;
    // The same turn bit for bit means that only the position can differ. If the bounds less the
    // position run from -1 to 1 on x, a box now at 5 gets 4 to 6.
    if (kept.spanKnown && std::memcmp(&now.turn, &kept.spanTurn, sizeof now.turn) == 0) {
        start = {Corners::Of(BoxCollider::BoundsAt(kept.span, now.position)), false};
        return;
    }
    // The reach outlasts a change of rotation, so a spinning box does not have it worked out each
    // step. The exact span is put off until something meets the rough box.
    if (!kept.reachKnown || !SameReach(now.turn, kept.reachTurn)) {
        kept.reachTurn = now.turn;
        kept.reach = BoxCollider::ReachOf(now.turn);
        kept.reachKnown = true;
    }
    start = {Corners::Of(BoxCollider::RoughBoundsAt(kept.reach, now.turn.rotation, now.position)), true};
}

void PhysicsWorld::KeepStepStart() {
    // Most boxes stand still from step to step: they are told apart here, without a call.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const Collider* c = colliders_[i];
        if (!c) continue;
        const Kept& kept = kept_[i];
        // Skipping leaves the slot's start box from the earlier step in force, whether it is exact
        // or still rough.
        if (kept.box && StillAsRead(static_cast<const BoxCollider&>(*c), kept)) continue;
        KeepStartOf(i);
    }
    keptCount_ = colliders_.size();
}

PhysicsWorld::Corners PhysicsWorld::CornersAtStepStart(size_t slot) {
    // A slot that joined during the step has no start box; its collider must not be null here.
    if (slot >= keptCount_) return Corners::Of(colliders_[slot]->WorldBounds());
    StartBox& start = startBoxes_[slot];
    if (start.rough) {
        Kept& kept = kept_[slot];
        // The exact box comes from the shape recorded as the step began, not from the object,
        // which a handler may have moved since. Storing it means the work is done once per slot,
        // and a later step with the same turn can reuse the span.
        kept.spanTurn = kept.now.turn;
        kept.span = BoxCollider::SpanOf(kept.now.turn);
        kept.spanKnown = true;
        start = {Corners::Of(BoxCollider::BoundsAt(kept.span, kept.now.position)), false};
    }
    return start.corners;
}

void PhysicsWorld::FixedStep(float /*step*/) {
    // A new step number makes every kept contact count as unseen until TouchPair stamps it again.
    ++step_;
    // Holds off Compact, here and in any Unregister or Forget that a handler brings about, until
    // the loops below are done.
    ++reporting_;
    // The cheap test reads the bounds as they stood when the step began, whatever the handlers
    // move; they are read before anything runs.
    keptCount_ = 0;
    if (AnyTriggerTakesPart()) KeepStepStart();
    // Handlers may disable, destroy or add colliders while this runs: slots are re-read each time,
    // emptied slots stay in place until the step is over, and a collider added now is seen too.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* trigger = colliders_[i];
        if (!trigger || !trigger->isTrigger || !Usable(trigger)) continue;
        SettlePairsOf(i);
    }
    // Ends the use of the start boxes: with zero here, any slot would be read live.
    keptCount_ = 0;
    // Has to follow the pair loop, since a contact counts as lost only when no pair stamped it in
    // this step.
    ReportLostContacts();
    --reporting_;
    if (reporting_ == 0) Compact();
}

// May return a slot that has been emptied, the trigger's own slot, or one whose rough box alone
// meets; TryPair sorts these out.
size_t PhysicsWorld::NextMeetingAtStepStart(size_t from, const Corners& bounds) const {
    for (; from < keptCount_; ++from)
        if (bounds.Meet(startBoxes_[from].corners)) return from;
    return keptCount_;
}

void PhysicsWorld::SettlePairsOf(size_t i) {
    Collider* const trigger = colliders_[i];
    // Held as a copy, because a handler that adds a collider can make startBoxes_ grow and move.
    const Corners triggerCorners = CornersAtStepStart(i);
    size_t j = 0;
    // The slot is compared before the trigger is looked at: a handler may have destroyed it, and
    // then the slot is empty and the pointer must not be followed.
    while (j < colliders_.size() && colliders_[i] == trigger && Usable(trigger)) {
        // The slots kept as the step began are passed over by their start boxes in one run that
        // calls nothing, so nothing can change before the next pair is looked at.
        if (j < keptCount_) {
            j = NextMeetingAtStepStart(j, triggerCorners);
            // With 4 kept slots and 5 in the list, j is now 4, so the next round tries slot 4 by
            // its live bounds. With nothing added, the loop ends.
            if (j == keptCount_) continue;  // on to those that joined during the step
        }
        if (j != i) TryPair(i, j, triggerCorners);  // a trigger meets itself, and is passed over
        ++j;
    }
}

// Runs from cheap tests to costly ones. Start boxes only filter; the overlap itself is judged on
// the colliders as they stand now.
void PhysicsWorld::TryPair(size_t i, size_t j, const Corners& triggerCorners) {
    Collider* trigger = colliders_[i];
    Collider* other = colliders_[j];
    // The null test must come first, since the box test reads the collider itself for a slot added
    // during the step.
    if (!other || !MeetsAtStepStart(j, triggerCorners)) return;
    if (other == trigger || !Usable(other)) return;
    if (&other->Object() == &trigger->Object()) return;
    // Triggers in slots 2 and 5 are settled when i is 2; when i is 5 and j is 2, the pair is
    // dropped here.
    if (other->isTrigger && j < i) return;  // two triggers: their pair is settled once, from the first
    Contact* contact = FindContact(trigger, other);
    if (!PairOverlaps(i, j, contact)) return;
    TouchPair(trigger, other, contact);
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(const Collider* trigger, const Collider* other) {
    for (Contact& contact : contacts_)
        if (contact.alive && ((contact.trigger == trigger && contact.other == other) ||
                              (contact.trigger == other && contact.other == trigger)))
            return &contact;
    return nullptr;
}

bool PhysicsWorld::PairOverlaps(size_t triggerSlot, size_t otherSlot, Contact* contact) {
    const Collider& trigger = *colliders_[triggerSlot];
    const Collider& other = *colliders_[otherSlot];
    // The memo lives in the contact, so a pair without one is tested in full, as is any pair that
    // is not two boxes.
    if (!contact || !kept_[triggerSlot].box || !kept_[otherSlot].box) return trigger.Overlaps(other);
    const uint64_t triggerBox = static_cast<const BoxCollider&>(trigger).BoxVersion();
    const uint64_t otherBox = static_cast<const BoxCollider&>(other).BoxVersion();
    OverlapMemo& memo = contact->memo;
    // A fresh memo has a null trigger and so fails at once. If versions 7 and 3 were stored and
    // still read 7 and 3, the old answer stands; a box now at 8 brings a new test, and so does
    // asking from the other side.
    if (memo.trigger != &trigger || memo.triggerBox != triggerBox || memo.otherBox != otherBox)
        memo = {&trigger, triggerBox, otherBox, trigger.Overlaps(other)};
    return memo.overlaps;
}

void PhysicsWorld::TouchPair(Collider* trigger, Collider* other, Contact* contact) {
    if (contact) {
        // A pair met again within one step is not reported a second time.
        if (contact->seenInStep == step_) return;
        contact->seenInStep = step_;
        // Passed on as an index, because handlers can make contacts_ grow and leave the pointer
        // dangling.
        Report(static_cast<size_t>(contact - contacts_.data()), Moment::Stayed);
        return;
    }
    // Stored before it is reported, so a handler that disables either collider finds a contact to
    // end. Stamping it with this step keeps ReportLostContacts from ending it straight away.
    contacts_.push_back({trigger, other, step_, true, {}});
    Report(contacts_.size() - 1, Moment::Entered);
}

void PhysicsWorld::ReportLostContacts() {
    for (size_t k = 0; k < contacts_.size(); ++k) {
        Contact& contact = contacts_[k];
        if (!contact.alive || contact.seenInStep == step_) continue;
        // Marked dead before the report: if a handler then removes one of the two colliders, the
        // same contact is not reported as left again.
        contact.alive = false;
        needsCompact_ = true;
        Report(k, Moment::Left);
    }
}

void PhysicsWorld::LeaveAllContactsOf(const Collider* collider) {
    // Keeps k valid while handlers run, even when one of them unregisters another collider. The
    // caller compacts afterwards.
    ++reporting_;
    for (size_t k = 0; k < contacts_.size(); ++k) {
        Contact& contact = contacts_[k];
        if (!contact.alive || (contact.trigger != collider && contact.other != collider)) continue;
        contact.alive = false;
        needsCompact_ = true;
        Report(k, Moment::Left);
    }
    --reporting_;
}

// Callers must hold reporting_ above zero, or Compact could shift the index between the two calls
// to Tell.
void PhysicsWorld::Report(size_t index, Moment moment) {
    // Copied: the handlers may end this very contact.
    const Contact contact = contacts_[index];
    Tell(*contact.trigger, *contact.other, moment);
    // An entered or stayed contact that the first side's handlers already ended was reported as
    // left to both sides; the second side is not told it is still inside.
    if (moment != Moment::Left && !contacts_[index].alive) return;
    Tell(*contact.other, *contact.trigger, moment);
}

void PhysicsWorld::Tell(Collider& listener, Collider& other, Moment moment) {
    SceneObject& object = listener.Object();
    const size_t count = object.Components().size();  // components added by a handler wait
    for (size_t i = 0; i < count; ++i) {
        // Looked up afresh by index each time, since a handler that adds a component can move the
        // list's storage.
        Component* c = object.Components()[i].get();
        // Checked as each turn comes, so a component that an earlier handler disabled is not told.
        if (!c->IsActiveAndEnabled()) continue;
        switch (moment) {
            case Moment::Entered:
                c->OnTriggerEntered(other);
                break;
            case Moment::Stayed:
                c->OnTriggerStayed(other);
                break;
            case Moment::Left:
                c->OnTriggerLeft(other);
                break;
        }
    }
}

}  // namespace mf
