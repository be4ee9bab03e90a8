#include "platform/particle_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/scene.h"

namespace mf {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kTwoPi = 6.283185307179586f;
// Dampen is given per 1/60 s so the slowing looks the same at any frame rate.
constexpr float kDampenReference = 60.0f;

Vector3 RandomUnitVector(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

constexpr int64_t kNeverDue = std::numeric_limits<int64_t>::max();

// How many draws of the random stream a pick takes.
int Draws(const FloatRange& range) { return range.min == range.max ? 0 : 1; }
int Draws(const ColorRange& range) { return range.min == range.max ? 0 : 1; }

// Two values with the same bits make the same sums, whatever they are.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// How many more steps of `step` seconds a particle of this age surely lives through. Each step's
// sum is rounded by at most half a unit in the last place of a value below lifetime + step: with
// that much added to every step the count is a lower bound, whatever the rounding does.
int64_t StepsSurelyAlive(float age, float lifetime, float step) {
    if (std::isnan(lifetime)) return kNeverDue;  // `age >= lifetime` never holds
    if (!(step >= 0) || !std::isfinite(step) || !std::isfinite(age)) return 0;
    if (std::isinf(lifetime)) return kNeverDue;
    const double slack = (static_cast<double>(lifetime) + step) * 0x1p-24;
    const double steps = (static_cast<double>(lifetime) - age) / (step + slack);
    if (!(steps >= 2)) return 0;
    return static_cast<int64_t>(std::min(steps, 1e15)) - 1;
}

// How long a life is followed to its end, in steps.
constexpr int kLongestFollowed = 512;

// The ages a particle born at 0 has after 1, 2, ... kLongestFollowed steps of `step`, the very sums
// its steps make. Every particle an undrawn system starts is followed along them, and nearly all
// systems step alike: a few steps' lists are kept, for one thread, as the rest of the scene is.
struct AgesFromBirth {
    uint32_t stepBits = 0;
    bool known = false;
    float ages[kLongestFollowed];
};
AgesFromBirth keptAges[4];
size_t replaceKeptNext = 0;

const float* AgesAfterSteps(float step) {
    const uint32_t bits = std::bit_cast<uint32_t>(step);
    for (const AgesFromBirth& kept : keptAges)
        if (kept.known && kept.stepBits == bits) return kept.ages;
    AgesFromBirth& made = keptAges[replaceKeptNext];
    replaceKeptNext = (replaceKeptNext + 1) % std::size(keptAges);
    float age = 0;
    for (float& after : made.ages) after = age += step;
    made.stepBits = bits;
    made.known = true;
    return made.ages;
}

// The step, counted from 1, at which an age growing by `step` each step first reaches `lifetime`,
// or 0 if it does not within kLongestFollowed steps. The step is above 0, so the ages only grow.
int64_t StepsToReach(float age, float lifetime, float step) {
    if (age == 0) {
        // Looked for from the steps it surely lives through: most are found at the first look.
        const float* ages = AgesAfterSteps(step);
        const int64_t alive = std::isfinite(lifetime) ? StepsSurelyAlive(0, lifetime, step) : 0;
        for (int64_t i = std::min<int64_t>(alive, kLongestFollowed); i < kLongestFollowed; ++i)
            if (ages[i] >= lifetime) return i + 1;
        return 0;
    }
    for (int64_t steps = 1; steps <= kLongestFollowed; ++steps) {
        age += step;
        if (age >= lifetime) return steps;
    }
    return 0;
}

}  // namespace

void ParticleSystem::OnCreated() {
    // The slots are made at the first step or emission: a system is mostly created before its
    // capacity is set, and would otherwise make the default thousand only to give them back.
    random_.Seed(Rng().Next());
}

void ParticleSystem::OnEnabled() {
    // Like a freshly placed effect: every time it comes back (an object taken from the pool), it
    // starts over.
    if (main.playOnAwake) {
        Clear();
        state_ = State::Stopped;
        Play();
    }
}

// Every frame of every live system passes here, and most frames of most systems only age or count
// their particles and move the cycle's clock on: those looks are inline, the rest is not.
[[gnu::always_inline]] inline void ParticleSystem::CountAges(float dt) {
    if (countedAges_ && dt == countedStep_) {
        if (++steps_ >= nextCheck_) AgeCounted(dt);
        return;
    }
    RecountAges(dt);
}

[[gnu::always_inline]] inline void ParticleSystem::AdvanceParticles(float dt) {
    if (count_ == 0) return;
    // Where a particle is only matters to the picture; when and which particles die decides when
    // the system stops, which the game sees, so an undrawn scene counts ages exactly.
    if (!GetScene().IsDrawn()) {
        CountAges(dt);
        return;
    }
    UseCountedAges(false);
    MoveParticles(dt);
}

[[gnu::always_inline]] inline void ParticleSystem::AdvanceEmission(float emitTime) {
    // A cycle only finishes once its start delay is spent, so nothing is left but to stop with the
    // last particle.
    if (cycleFinished_) {
        if (count_ == 0) state_ = State::Stopped;
        return;
    }
    // Most steps of a playing system fall inside its cycle and emit nothing: its clock moves on.
    if (!(delayLeft_ > 0) && emitTime > 0) {
        const float to = time_ + emitTime;
        if (to < std::max(main.duration, 0.0001f) && EmitsNothingBefore(to)) {
            time_ = to;
            return;
        }
    }
    RunEmission(emitTime);
}

[[gnu::always_inline]] inline void ParticleSystem::Step(float dt) {
    if (state_ == State::Paused || !(dt > 0)) return;
    EnsureCapacity();
    dt *= std::max(0.0f, main.simulationSpeed);
    AdvanceParticles(dt);
    if (state_ == State::Playing) AdvanceEmission(dt);
}

[[gnu::always_inline]] inline bool ParticleSystem::PlanHolds(float step) const {
    const MotionPlan& plan = plan_;
    return SameBits(plan.step, step) && SameBits(plan.gravityModifier, main.gravityModifier) &&
           plan.limits == velocityLimit.enabled && SameBits(plan.limit, velocityLimit.limit) &&
           SameBits(plan.dampen, velocityLimit.dampen) && plan.space == main.simulationSpace;
}

bool ParticleSystem::PlanAgain(float step) {
    MotionPlan& plan = plan_;
    // A local system that falls turns its gravity with its emitter, which may turn at any step.
    if (main.gravityModifier != 0 && main.simulationSpace == ParticleSimulationSpace::Local) {
        plan.step = -1;
        return false;
    }
    plan.gravityModifier = main.gravityModifier;
    plan.limit = velocityLimit.limit;
    plan.dampen = velocityLimit.dampen;
    plan.space = main.simulationSpace;
    WorkOutMotion(plan, step);
    return true;
}

// Everything the whole step would find to do is looked at before anything changes, so that a frame
// it does not cover is left to the whole step as it found it.
[[gnu::always_inline]] inline bool ParticleSystem::StepSteadily(float frameTime) {
    if (state_ != State::Playing || !(frameTime > 0) || slots_ != main.maxParticles) return false;
    const float step = frameTime * std::max(0.0f, main.simulationSpeed);
    float to = time_;
    if (!cycleFinished_) {
        if (delayLeft_ > 0 || !(step > 0)) return false;
        to = time_ + step;
        if (!(to < std::max(main.duration, 0.0001f)) || !EmitsNothingBefore(to)) return false;
    }
    if (count_ > 0) {
        if (GetScene().IsDrawn()) {
            if (countedAges_ || (!PlanHolds(step) && !PlanAgain(step))) return false;
            MoveAsPlanned(plan_);
        } else {
            if (!countedAges_ || step != countedStep_) return false;
            if (++steps_ >= nextCheck_) AgeCounted(step);
        }
    }
    if (!cycleFinished_) {
        time_ = to;
    } else if (count_ == 0) {
        state_ = State::Stopped;
        SetEveryFrameIdle(true);
    }
    return true;
}

void ParticleSystem::OnEveryFrame() {
    const float frameTime = Time().SmoothedDeltaTime();
    if (!StepSteadily(frameTime)) StepInFull(frameTime);
}

void ParticleSystem::StepInFull(float frameTime) {
    if (!IsIdle()) Step(frameTime);
    // A stopped system with nothing alive has nothing to do until it is played or emits, which
    // wakes it: until then the frame need not visit it.
    if (IsIdle()) SetEveryFrameIdle(true);
}

void ParticleSystem::Simulate(float dt) { Step(dt); }

void ParticleSystem::Resize() {
    const int wanted = std::clamp(main.maxParticles, 0, kMaxCapacity);
    if (slots_ == wanted) return;
    particles_.resize(wanted);
    clocks_.resize(wanted);
    slots_ = wanted;
    // A system made with the default capacity and then set to a handful of slots gives the rest
    // back: every floating text's icon would otherwise keep a thousand.
    if (particles_.capacity() > particles_.size()) particles_.shrink_to_fit();
    firstParticle_ = particles_.data();
    if (clocks_.capacity() > clocks_.size()) clocks_.shrink_to_fit();
    count_ = std::min(count_, wanted);
}

void ParticleSystem::Restart() {
    time_ = 0;
    delayLeft_ = std::max(0.0f, main.startDelay);
    rateCarry_ = 0;
    cycleFinished_ = false;
    burstCyclesFired_.assign(emission.bursts.size(), 0);
    burstsSeen_ = kBurstsUnseen;
}

void ParticleSystem::Play() {
    if (state_ == State::Playing || IsMirroring()) return;
    if (state_ == State::Stopped) Restart();
    state_ = State::Playing;
    SetEveryFrameIdle(false);
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    state_ = State::Stopped;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::MirrorParticlesOf(ParticleSystem* leader) {
    Stop(ParticleStopBehavior::StopEmittingAndClear);
    mirrored_ = leader && leader != this ? Handle<ParticleSystem>(leader) : Handle<ParticleSystem>();
    // Stopped and empty, its own step has nothing to do until it plays again.
    SetEveryFrameIdle(true);
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    if (IsMirroring()) return;
    EnsureCapacity();
    UseCountedAges(!GetScene().IsDrawn());
    for (int i = 0; i < count && count_ < slots_; ++i) Spawn();
    if (count_ > 0) SetEveryFrameIdle(false);
}

float ParticleSystem::KeptExcessSpeed(float dt) {
    // The same for every frame of equal length: worked out again only when dampen or step change.
    const float dampen = std::clamp(velocityLimit.dampen, 0.0f, 1.0f);
    if (dampen != keptExcessDampen_ || dt != keptExcessStep_) {
        keptExcessDampen_ = dampen;
        keptExcessStep_ = dt;
        keptExcess_ = std::pow(1 - dampen, dt * kDampenReference);
    }
    return keptExcess_;
}

void ParticleSystem::WorkOutMotion(MotionPlan& plan, float step) {
    plan.step = step;
    // Without a gravity modifier there is nothing to add, and the emitter's world rotation (a walk
    // up its parents) is not needed.
    plan.falls = main.gravityModifier != 0;
    plan.gravity = plan.falls ? SimulationGravity() * (main.gravityModifier * step) : Vector3::Zero();
    plan.limits = velocityLimit.enabled;
    plan.keepExcess = plan.limits ? KeptExcessSpeed(step) : 1.0f;
    plan.keptLimit = std::max(0.0f, velocityLimit.limit);
}

// On screen every particle ages and moves each step; how it looks is worked out when it is drawn.
void ParticleSystem::MoveParticles(float dt) {
    MotionPlan plan;
    WorkOutMotion(plan, dt);
    MoveAsPlanned(plan);
}

[[gnu::always_inline]] inline void ParticleSystem::MoveAsPlanned(const MotionPlan& plan) {
    if (plan.falls) {
        plan.limits ? MoveAll<true, true>(plan) : MoveAll<true, false>(plan);
    } else {
        plan.limits ? MoveAll<false, true>(plan) : MoveAll<false, false>(plan);
    }
}

template <bool falls, bool limits>
[[gnu::always_inline]] inline void ParticleSystem::MoveAll(const MotionPlan& plan) {
    // Held apart from the plan, which the particles' stores could otherwise be taken to change.
    const float dt = plan.step, limit = plan.keptLimit, keepExcess = plan.keepExcess;
    const Vector3 gravity = plan.gravity;
    // Counted rather than bounded by an end pointer, so the count left needs no division by a
    // particle's size.
    Particle* const particles = firstParticle_;
    int count = count_;
    for (int i = 0; i < count;) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter to the renderer: fill the hole with the last particle.
            p = particles[--count];
            continue;
        }
        if constexpr (falls) p.velocity += gravity;
        if constexpr (limits) {
            const float speed = p.velocity.Magnitude();
            if (speed > limit) p.velocity *= (limit + (speed - limit) * keepExcess) / speed;
        }
        p.position += p.velocity * dt;
        ++i;
    }
    count_ = count;
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    return Multiply(p.startColor, colorOverLifetime.gradient.Evaluate(p.NormalizedAge()));
}

float ParticleSystem::ParticleSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    const float change = sizeOverLifetime.endMultiplier - sizeOverLifetime.startMultiplier;
    return p.startSize * (sizeOverLifetime.startMultiplier + change * p.NormalizedAge());
}

void ParticleSystem::RecountAges(float dt) {
    UseCountedAges(true);
    if (dt != countedStep_) {
        CatchUpAll();
        countedStep_ = dt;
        RecheckAll();
    }
    ++steps_;
    if (steps_ >= nextCheck_) AgeCounted(dt);
}

void ParticleSystem::SwitchAges(bool counted) {
    countedAges_ = counted;
    if (counted) {
        for (int i = 0; i < count_; ++i) {
            clocks_[i].agedSteps = steps_;
            clocks_[i].placed = true;
        }
        // Unknown until the next step says what it is: that step looks at every particle.
        countedStep_ = -1;
        nextCheck_ = steps_ + 1;
        return;
    }
    CatchUpAll();
    PlaceAll();
}

// Only the steps that may end a life get here: the others are owed to each age, and paid before it
// is compared, one addition a step as on screen.
void ParticleSystem::AgeCounted(float dt) {
    int64_t next = kNeverDue;
    for (int i = 0; i < count_;) {
        AgeClock& clock = clocks_[i];
        if (clock.checkAt > steps_) {
            next = std::min(next, clock.checkAt);
            ++i;
            continue;
        }
        Particle& p = particles_[i];
        if (clock.diesAtCheck) {
            p = particles_[--count_];
            clock = clocks_[count_];
            continue;
        }
        CatchUp(i, steps_ - 1);
        p.age += dt;
        clock.agedSteps = steps_;
        if (p.age >= p.lifetime) {
            p = particles_[--count_];
            clock = clocks_[count_];
            continue;
        }
        Recheck(i);
        next = std::min(next, clock.checkAt);
        ++i;
    }
    nextCheck_ = next;
}

void ParticleSystem::CatchUp(int i, int64_t upToStep) {
    AgeClock& clock = clocks_[i];
    float& age = particles_[i].age;
    for (; clock.agedSteps < upToStep; ++clock.agedSteps) age += countedStep_;
}

void ParticleSystem::CatchUpAll() {
    for (int i = 0; i < count_; ++i) CatchUp(i, steps_);
}

void ParticleSystem::Recheck(int i) {
    AgeClock& clock = clocks_[i];
    const Particle& p = particles_[i];
    clock.diesAtCheck = FollowToDeath(p, clock);
    if (clock.diesAtCheck) return;
    const int64_t lives = StepsSurelyAlive(p.age, p.lifetime, countedStep_);
    clock.checkAt = lives >= kNeverDue - clock.agedSteps - 1 ? kNeverDue : clock.agedSteps + 1 + lives;
}

// A short life is followed to its end with the sums the steps will make, one addition of the step
// each: the step where it dies is then known, and the particle need not be looked at before it,
// nor its age brought up to date. While the step stays the same, that is the step it dies at.
bool ParticleSystem::FollowToDeath(const Particle& p, AgeClock& clock) const {
    if (!(countedStep_ > 0)) return false;
    const int64_t steps = StepsToReach(p.age, p.lifetime, countedStep_);
    if (steps == 0) return false;
    clock.checkAt = clock.agedSteps + steps;
    return true;
}

void ParticleSystem::RecheckAll() {
    nextCheck_ = kNeverDue;
    for (int i = 0; i < count_; ++i) {
        Recheck(i);
        nextCheck_ = std::min(nextCheck_, clocks_[i].checkAt);
    }
}

void ParticleSystem::PlaceAll() {
    for (int i = 0; i < count_; ++i) {
        AgeClock& clock = clocks_[i];
        if (clock.placed) continue;
        Particle& p = particles_[i];
        const float age = p.age, lifetime = p.lifetime;
        Random draws = clock.startDraws;
        StartParticle(p, draws);
        p.age = age;
        p.lifetime = lifetime;
        clock.placed = true;
    }
}

// When burst `b` next fires in this cycle, or NaN once its cycles are spent.
float ParticleSystem::BurstDueAt(size_t b) const {
    const ParticleBurst& burst = emission.bursts[b];
    const int fired = burstCyclesFired_[b];
    if (burst.cycles > 0 && fired >= burst.cycles) return std::numeric_limits<float>::quiet_NaN();
    return burst.time + fired * std::max(burst.repeatInterval, 0.0001f);
}

bool ParticleSystem::IsBurstDue(size_t b, float to) const {
    const ParticleBurst& burst = emission.bursts[b];
    if (burst.cycles > 0 && burstCyclesFired_[b] >= burst.cycles) return false;
    return !(BurstDueAt(b) >= to);
}

void ParticleSystem::FindNextBurst() {
    // A burst due at a time that is not a number is due at every step, as IsBurstDue says.
    const ParticleBursts& bursts = emission.bursts;  // read only: a change would count
    float next = std::numeric_limits<float>::infinity();
    for (size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        if (burst.cycles > 0 && burstCyclesFired_[b] >= burst.cycles) continue;
        const float at = BurstDueAt(b);
        if (std::isnan(at)) {
            next = -std::numeric_limits<float>::infinity();
            break;
        }
        next = std::min(next, at);
    }
    nextBurstAt_ = next;
    burstsSeen_ = emission.bursts.Changes();
}

// Every frame of a playing system passes here, and most emit nothing: the looks are inline, the
// emitting is not.
[[gnu::always_inline]] inline void ParticleSystem::FireBursts(float to) {
    if (emission.bursts.Changes() == burstsSeen_ && nextBurstAt_ >= to) return;
    FireDueBursts(to);
}

void ParticleSystem::FireDueBursts(float to) {
    const size_t count = emission.bursts.size();
    if (burstCyclesFired_.size() != count) CountBursts();
    for (size_t b = 0; b < count; ++b)
        if (IsBurstDue(b, to)) FireBurst(b, to);
    FindNextBurst();
}

[[gnu::always_inline]] inline void ParticleSystem::EmitDue(float from, float to) {
    if (!emission.enabled) return;
    // With no bursts, none is ever due: knowing it lets the steps that follow skip this.
    if (!emission.bursts.empty() || !burstCyclesFired_.empty()) {
        FireBursts(to);
    } else if (burstsSeen_ != emission.bursts.Changes()) {
        FindNextBurst();
    }
    if (emission.rateOverTime > 0) EmitOverTime(from, to);
}

// What EmitDue(time_, to) would find: nothing to do.
bool ParticleSystem::EmitsNothingBefore(float to) const {
    if (!emission.enabled) return true;
    if (emission.rateOverTime > 0) return false;
    return emission.bursts.Changes() == burstsSeen_ && nextBurstAt_ >= to;
}

void ParticleSystem::EmitOverTime(float from, float to) {
    rateCarry_ += emission.rateOverTime * (to - from);
    const int whole = static_cast<int>(rateCarry_);
    rateCarry_ -= whole;
    // Emitting none would change nothing: the capacity was settled this step, and the way ages
    // are kept is settled by the next emit that has a particle to start.
    if (whole > 0) Emit(whole);
}

void ParticleSystem::RunEmission(float emitTime) {
    if (delayLeft_ > 0) {
        const float waited = std::min(delayLeft_, emitTime);
        delayLeft_ -= waited;
        emitTime -= waited;
        if (delayLeft_ > 0) return;
    }
    const float duration = std::max(main.duration, 0.0001f);
    // A long frame may cover the end of a cycle and the start of the next.
    while (emitTime > 0 && !cycleFinished_) {
        const float from = time_;
        const bool reachesEnd = time_ + emitTime >= duration;
        const float to = reachesEnd ? duration : time_ + emitTime;
        EmitDue(from, to);
        // Whatever rounding leaves over is spent: a step never loops on a sliver of time.
        emitTime = reachesEnd ? emitTime - (duration - from) : 0;
        time_ = to;
        if (reachesEnd) {
            if (main.looping) {
                time_ = 0;
                std::fill(burstCyclesFired_.begin(), burstCyclesFired_.end(), 0);
                burstsSeen_ = kBurstsUnseen;
            } else {
                cycleFinished_ = true;
            }
        }
    }
    // A finished, non-looping system stops by itself once its last particle is gone.
    if (cycleFinished_ && count_ == 0) state_ = State::Stopped;
}

void ParticleSystem::CountBursts() { burstCyclesFired_.resize(emission.bursts.size(), 0); }

void ParticleSystem::FireBurst(size_t b, float to) {
    const ParticleBurst& burst = std::as_const(emission.bursts)[b];
    int& fired = burstCyclesFired_[b];
    const float interval = std::max(burst.repeatInterval, 0.0001f);
    for (;;) {
        if (burst.cycles > 0 && fired >= burst.cycles) break;
        const float when = burst.time + fired * interval;
        if (when >= to) break;  // not due yet in this cycle
        ++fired;
        if (burst.probability < 1 && random_.Value() > burst.probability) continue;
        const int lo = std::min(burst.minCount, burst.maxCount), hi = std::max(burst.minCount, burst.maxCount);
        Emit(random_.Range(lo, hi + 1));
    }
}

Vector3 ParticleSystem::SimulationGravity() const {
    const Vector3 down = Vector3::Down() * kGravity;
    if (main.simulationSpace == ParticleSimulationSpace::World) return down;
    // Gravity pulls towards the world's down whatever way the emitter is turned.
    return Object().Rotation().Inverse() * down;
}

void ParticleSystem::PickStartInShape(Random& draws, Vector3& position, Vector3& direction) {
    position = Vector3::Zero();
    direction = Vector3::Forward();
    if (!shape.enabled) return;
    switch (shape.shapeType) {
        case ParticleShapeType::Cone: {
            // A point on the base disc; the further out, the more its path leans out (up to `angle`).
            const float spin = draws.Range(0.0f, kTwoPi);
            const float reach = std::sqrt(draws.Value());
            const Vector2 out(std::cos(spin), std::sin(spin));
            position = Vector3(out.x, out.y, 0) * (reach * shape.radius);
            const float lean =
                std::clamp(shape.angle, 0.0f, 90.0f) * kDegToRad * (shape.radius > 0 ? reach : draws.Value());
            direction = Vector3(out.x * std::sin(lean), out.y * std::sin(lean), std::cos(lean));
            break;
        }
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            direction = RandomUnitVector(draws);
            if (shape.shapeType == ParticleShapeType::Hemisphere) direction.z = std::fabs(direction.z);
            position = direction * (std::cbrt(draws.Value()) * shape.radius);
            break;
        }
        case ParticleShapeType::Box:
            position = {draws.Range(-0.5f, 0.5f) * shape.boxSize.x, draws.Range(-0.5f, 0.5f) * shape.boxSize.y,
                        draws.Range(-0.5f, 0.5f) * shape.boxSize.z};
            break;
        case ParticleShapeType::Circle: {
            const float spin = draws.Range(0.0f, kTwoPi);
            direction = {std::cos(spin), std::sin(spin), 0};
            position = direction * (std::sqrt(draws.Value()) * shape.radius);
            break;
        }
        case ParticleShapeType::Mesh:
            if (shape.mesh && shape.mesh->VertexCount() > 0)
                position = shape.mesh->Positions()[draws.Range(0, static_cast<int>(shape.mesh->VertexCount()))];
            break;
    }
    const Quaternion turn = ShapeTurn();
    position = turn * Vector3::Scale(position, shape.scale) + shape.position;
    direction = (turn * direction).Normalized();
}

// The draws PickStartInShape takes, case by case.
int ParticleSystem::ShapeDraws() const {
    if (!shape.enabled) return 0;
    switch (shape.shapeType) {
        case ParticleShapeType::Cone:
            return shape.radius > 0 ? 2 : 3;
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere:
        case ParticleShapeType::Box:
            return 3;
        case ParticleShapeType::Circle:
            return 2;
        case ParticleShapeType::Mesh: {
            // A vertex is picked only when there is one to pick.
            const bool picks = shape.mesh && shape.mesh->VertexCount() > 0;
            return picks && static_cast<int>(shape.mesh->VertexCount()) > 0 ? 1 : 0;
        }
    }
    return 0;
}

Quaternion ParticleSystem::ShapeTurn() {
    // Every start turns by it: worked out again only when the shape's rotation is changed.
    if (!shapeTurnKnown_ || shape.rotation != shapeTurnOf_) {
        shapeTurn_ = Quaternion::Euler(shape.rotation);
        shapeTurnOf_ = shape.rotation;
        shapeTurnKnown_ = true;
    }
    return shapeTurn_;
}

void ParticleSystem::Spawn() {
    const int slot = count_++;
    if (!countedAges_) {
        StartParticle(particles_[slot], random_);
        return;
    }
    CountParticle(slot);
    nextCheck_ = std::min(nextCheck_, clocks_[slot].checkAt);
}

void ParticleSystem::StartParticle(Particle& p, Random& draws) {
    Vector3 position, direction;
    PickStartInShape(draws, position, direction);
    const float speed = main.startSpeed.Pick(draws);
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        position = Object().TransformPoint(position);
        direction = Object().TransformDirection(direction);
    }
    p.position = position;
    p.velocity = direction * speed;
    p.lifetime = std::max(main.startLifetime.Pick(draws), 0.0001f);
    p.age = 0;
    p.startSize = main.startSize.Pick(draws);
    p.rotation = main.startRotation.Pick(draws);
    p.startColor = main.startColor.Pick(draws);
}

// An undrawn start: the stream moves on by the draws a drawn start takes, and only the lifetime is
// kept; the rest is worked out from the stream as it was, once something draws the particle.
void ParticleSystem::CountParticle(int slot) {
    Particle& p = particles_[slot];
    AgeClock& clock = clocks_[slot];
    clock.startDraws = random_;
    clock.placed = false;
    clock.agedSteps = steps_;
    for (int n = ShapeDraws() + Draws(main.startSpeed); n > 0; --n) random_.Next();
    p.lifetime = std::max(main.startLifetime.Pick(random_), 0.0001f);
    p.age = 0;
    for (int n = Draws(main.startSize) + Draws(main.startRotation) + Draws(main.startColor); n > 0; --n) random_.Next();
    Recheck(slot);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSimulationSpace::World ? p.position : Object().TransformPoint(p.position);
}

Matrix4x4 ParticleSystem::MeshParticleMatrix(const Particle& p) const {
    const Quaternion rotation = Object().Rotation() * Quaternion::Euler(0, 0, p.rotation);
    Vector3 scale = Vector3::One() * ParticleSize(p);
    if (main.simulationSpace == ParticleSimulationSpace::Local) scale = Vector3::Scale(scale, Object().LossyScale());
    return Matrix4x4::TRS(WorldPosition(p), rotation, scale);
}

}  // namespace mf
