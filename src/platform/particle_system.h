#pragma once
// A particle emitter component, configured through modules:
//   main            duration, looping, start delay/lifetime/speed/size/rotation/colour, gravity,
//                   simulation space, capacity, play on awake
//   emission        rate over time and bursts
//   shape           where particles start and which way they fly (cone, sphere, hemisphere, box,
//                   circle, mesh)
//   velocityLimit   speed above the limit is taken away at the dampen rate (particles slow down)
//   colorOverLifetime / sizeOverLifetime   multipliers over each particle's normalised age
//   renderer        billboards or a given mesh, with a material
//
// Every frame the system advances by the scene's smoothed frame time: live particles age, fall,
// slow, move and fade; then new ones are emitted. Storage is a fixed pool of `main.maxParticles`
// slots reserved by the first step or emission after the capacity is set, so a running system
// never allocates.
//
// In a scene nothing draws, a particle is only counted until it dies: it is neither placed nor
// moved, and its age is brought up to date only on the frames one may die (the same frames, and
// the same sums, as on screen). So the count, the frame each dies and the moment the system stops
// are those of a drawn scene, while a frame with no birth or death costs the same for any number
// of particles. Once the scene is drawn again, the particles born meanwhile take their place and
// look from the system's current spot, as if they started there.
//
// A stopped system with nothing alive sleeps: it leaves the frame until it is played or emits
// (it takes up a changed capacity then).
//
// Axes: the shape's forward is its local +z; a shape rotation of (−90, 0, 0) points it up.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/color_gradient.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/matrix4x4.h"
#include "platform/mesh.h"
#include "platform/random.h"

namespace mf {

// A value picked uniformly between min and max each time a particle starts.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float constant) : min(constant), max(constant) {}
    constexpr FloatRange(float min_, float max_) : min(min_), max(max_) {}
    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour picked between two (component-wise blend by one random factor).
struct ColorRange {
    Color min = Color::White(), max = Color::White();
    constexpr ColorRange() = default;
    constexpr ColorRange(Color constant) : min(constant), max(constant) {}
    constexpr ColorRange(Color min_, Color max_) : min(min_), max(max_) {}
    Color Pick(Random& random) const { return min == max ? min : Color::Lerp(min, max, random.Value()); }
};

enum class ParticleSimulationSpace : uint8_t { Local, World };
enum class ParticleShapeType : uint8_t { Cone, Sphere, Hemisphere, Box, Circle, Mesh };
enum class ParticleRenderMode : uint8_t { Billboard, Mesh };
enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

struct ParticleMainModule {
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the component becomes enabled and active
    float startDelay = 0;
    FloatRange startLifetime = 5;
    FloatRange startSpeed = 5;
    FloatRange startSize = 1;
    FloatRange startRotation = 0;  // degrees about the facing axis
    ColorRange startColor;
    // What every frame step reads, last, so that it lies beside the emission.
    float duration = 5;         // seconds of one emission cycle
    float gravityModifier = 0;  // × 9.81 m/s² downwards (world down)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;  // clamped to kMaxCapacity
    float simulationSpeed = 1;
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int minCount = 1, maxCount = 1;
    int cycles = 1;  // how often it fires per emission cycle; 0 = as often as the interval allows
    float repeatInterval = 1;
    float probability = 1;

    ParticleBurst() = default;
    ParticleBurst(float time_, int count, int cycles_ = 1, float interval = 1)
        : time(time_), minCount(count), maxCount(count), cycles(cycles_), repeatInterval(interval) {}
};

// The bursts of an emission: a list that counts its changes, so that a playing system can keep
// when its next burst is due for as long as they stay as they are. Change them through the list;
// a reference it hands out is for the change at hand, not to be kept for a later one.
class ParticleBursts {
public:
    ParticleBursts() = default;
    ParticleBursts(std::initializer_list<ParticleBurst> bursts) : list_(bursts) {}
    ParticleBursts(const ParticleBursts& other) : list_(other.list_) {}
    ParticleBursts& operator=(const ParticleBursts& other) {
        list_ = other.list_;
        ++changes_;
        return *this;
    }
    ParticleBursts& operator=(std::initializer_list<ParticleBurst> bursts) {
        list_ = bursts;
        ++changes_;
        return *this;
    }
    void assign(size_t count, const ParticleBurst& burst) {
        list_.assign(count, burst);
        ++changes_;
    }
    void push_back(const ParticleBurst& burst) {
        list_.push_back(burst);
        ++changes_;
    }
    void clear() {
        list_.clear();
        ++changes_;
    }
    ParticleBurst& operator[](size_t i) {
        ++changes_;
        return list_[i];
    }
    const ParticleBurst& operator[](size_t i) const { return list_[i]; }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    std::vector<ParticleBurst>::const_iterator begin() const { return list_.begin(); }
    std::vector<ParticleBurst>::const_iterator end() const { return list_.end(); }
    // Goes up with every change made through the list.
    uint64_t Changes() const { return changes_; }

private:
    std::vector<ParticleBurst> list_;
    uint64_t changes_ = 0;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    ParticleBursts bursts;
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;  // cone half-angle in degrees
    Vector3 boxSize = Vector3::One();
    // The shape's own placement inside the system's space.
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    Vector3 scale = Vector3::One();
    // Mesh shape: particles start on a random vertex of this mesh, or at the shape's origin without
    // one; they fly along the shape's forward.
    std::shared_ptr<Mesh> mesh;
};

struct ParticleVelocityLimitModule {
    bool enabled = false;
    float limit = 1;   // speed, units per second
    float dampen = 0;  // 0..1: share of the speed above the limit removed per 1/60 s (1 clamps at once)
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    ColorGradient gradient;
};

struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    float startMultiplier = 1, endMultiplier = 1;  // blended linearly over the lifetime
};

struct ParticleRenderer {
    bool enabled = true;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<Mesh> mesh;  // the mesh each particle is drawn as (Mesh mode)
    MaterialRef material;
    int sortingOrder = 0;
};

// How a particle looks now (its start colour and size under the over-lifetime modules) is asked of
// its system: only the picture needs it, once per drawn frame, so the steps leave it alone.
struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color startColor;
    float startSize = 1;
    float rotation = 0;  // degrees
    float age = 0, lifetime = 1;
    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    static constexpr int kMaxCapacity = 100000;

    // In this order so that what every frame step reads lies together.
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleVelocityLimitModule velocityLimit;

private:
    // What the frame step keeps of its own, right after the modules it reads (those after it are
    // read at a start or when drawn), so that a frame reads few lines of memory per system.
    enum class State : uint8_t { Stopped, Playing, Paused };

    // What one step does to every particle, for the step and module values it was worked out from
    // (compared by their bits, so any value, even one that is not a number, is either seen again or
    // worked out anew). A frame that finds them as they were reads only this.
    struct MotionPlan {
        // What it was worked out from, with the step (the frame time at the simulation speed) and
        // whether a limit applies. A step is never below 0: none is seen until one is worked out.
        float step = -1;
        float gravityModifier = 0, limit = 0, dampen = 0;
        // What it does (gravity last: only a system that falls reads it).
        float keepExcess = 1, keptLimit = 0;
        bool limits = false;
        ParticleSimulationSpace space = ParticleSimulationSpace::Local;
        bool falls = false;
        Vector3 gravity;  // added to every velocity each step (world space: the same every step)
    };

    Particle* firstParticle_ = nullptr;  // particles_.data(), for the step to find beside the rest
    int slots_ = 0;                      // particles_.size(), asked every step
    int count_ = 0;
    State state_ = State::Stopped;
    bool cycleFinished_ = false;
    bool countedAges_ = false;  // undrawn: ages are counted, not moved
    float time_ = 0;
    float delayLeft_ = 0;
    // The earliest time into this cycle at which a burst may fire, for the bursts as they were at
    // their change count `burstsSeen_` and the cycles fired so far; most frames fire none. With
    // kBurstsUnseen it is not known (the list never counts that far).
    static constexpr uint64_t kBurstsUnseen = UINT64_MAX;
    float nextBurstAt_ = 0;
    uint64_t burstsSeen_ = kBurstsUnseen;
    MotionPlan plan_;
    float countedStep_ = -1;  // the step every counted age not yet brought up to date is behind by
    // Undrawn ageing steps taken with particles alive; a counted age is known up to one of them.
    int64_t steps_ = 0;
    int64_t nextCheck_ = 0;  // no counted particle dies before this step
    std::vector<Particle> particles_;

public:
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleRenderer renderer;

    ParticleRenderer& Renderer() { return renderer; }
    const ParticleRenderer& Renderer() const { return renderer; }

    // Starts emitting from the beginning of a cycle (or resumes after a pause). A playing system is
    // left as it is.
    void Play();
    // Stops emitting; live particles finish their lives unless asked to clear.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause();
    // Removes every live particle at once.
    void Clear();
    // Emits `count` particles now, whether playing or not (beyond the capacity they are dropped).
    void Emit(int count);
    // Advances the system by `dt` seconds (× simulation speed). The every-frame step calls it with
    // the smoothed frame time.
    void Simulate(float dt);

    // Shows `leader`'s particles instead of running any of its own: they are read in this system's
    // space from its own place, and drawn with its own renderer and looks (colour and size over
    // lifetime). Meanwhile it neither plays, emits nor steps, so something that flies exactly as
    // another does (a reward text's icon) is worked out once. What is asked of it below is the
    // leader's; with the leader gone it shows nothing. Null goes back to its own particles, stopped
    // and empty.
    void MirrorParticlesOf(ParticleSystem* leader);
    bool IsMirroring() const { return mirrored_.Token() != nullptr; }

    bool IsPlaying() const { return Shown().state_ == State::Playing; }
    bool IsPaused() const { return Shown().state_ == State::Paused; }
    bool IsStopped() const { return Shown().state_ == State::Stopped; }
    bool IsEmitting() const { return IsPlaying() && !Shown().cycleFinished_; }
    // Playing, or with particles still alive.
    bool IsAlive() const { return IsPlaying() || ParticleCount() > 0; }
    // Seconds into the current cycle.
    float PlaybackTime() const { return Shown().time_; }

    int ParticleCount() const { return Shown().count_; }
    int Capacity() const { return Shown().slots_; }
    std::span<const Particle> Particles() const {
        const ParticleSystem& shown = Shown();
        return {shown.particles_.data(), static_cast<size_t>(shown.count_)};
    }

    // A particle's colour and size at its age, as the colour and size over lifetime modules say.
    Color ParticleColor(const Particle& p) const;
    float ParticleSize(const Particle& p) const;

    // Where a particle is in the world, and the matrix a mesh particle is drawn with: its position,
    // the object's rotation turned by the particle's rotation about z, and its size.
    Vector3 WorldPosition(const Particle& p) const;
    Matrix4x4 MeshParticleMatrix(const Particle& p) const;

    // The random source is seeded from the scene's when the component is created; set it for an
    // exact sequence.
    void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnEveryFrame() override;

private:
    // What an undrawn particle's age is known up to, and when it is next looked at.
    struct AgeClock {
        int64_t agedSteps = 0;  // the ageing steps its age includes
        int64_t checkAt = 0;    // the first step it may die at
        Random startDraws;      // the random stream as it was when it started, to place it later
        bool placed = true;
        bool diesAtCheck = false;  // checkAt is the step it dies at, not only the first it may
    };
    // Nothing to do until played or emitting.
    bool IsIdle() const { return state_ == State::Stopped && count_ == 0 && slots_ == main.maxParticles; }
    // Checked every frame, changed almost never: the check is inline, the change is not.
    void EnsureCapacity() {
        if (slots_ != main.maxParticles) Resize();
    }
    void Resize();
    void Restart();
    // The common frame: playing, nothing due to emit and nothing to switch, in one straight pass.
    // False, with nothing changed, when the frame needs the whole step.
    bool StepSteadily(float frameTime);
    [[gnu::noinline]] void StepInFull(float frameTime);
    bool PlanHolds(float step) const;
    [[gnu::noinline]] bool PlanAgain(float step);  // false when no plan holds for a second step
    void Step(float dt);
    void AdvanceEmission(float dt);
    [[gnu::noinline]] void RunEmission(float dt);  // a step that may emit, or ends a cycle
    bool EmitsNothingBefore(float to) const;
    void EmitDue(float from, float to);
    void FireBursts(float to);  // every burst due before `to` in this cycle
    [[gnu::noinline]] void FireDueBursts(float to);
    bool IsBurstDue(size_t b, float to) const;
    float BurstDueAt(size_t b) const;
    void FindNextBurst();
    [[gnu::noinline]] void EmitOverTime(float from, float to);
    [[gnu::noinline]] void CountBursts();  // a burst was added or removed
    [[gnu::noinline]] void FireBurst(size_t b, float to);
    void Spawn();
    void StartParticle(Particle& p, Random& draws);
    void CountParticle(int slot);
    void PickStartInShape(Random& draws, Vector3& position, Vector3& direction);
    int ShapeDraws() const;
    Quaternion ShapeTurn();
    Vector3 SimulationGravity() const;
    float KeptExcessSpeed(float dt);

    void AdvanceParticles(float dt);
    void MoveParticles(float dt);
    void WorkOutMotion(MotionPlan& plan, float step);
    void MoveAsPlanned(const MotionPlan& plan);
    template <bool falls, bool limits>
    void MoveAll(const MotionPlan& plan);
    void CountAges(float dt);
    [[gnu::noinline]] void RecountAges(float dt);  // the step changed, or ages are to be counted now
    // The undrawn step and its bookkeeping.
    void UseCountedAges(bool counted) {
        if (counted != countedAges_) SwitchAges(counted);
    }
    void SwitchAges(bool counted);
    void AgeCounted(float dt);
    void CatchUp(int i, int64_t upToStep);
    void CatchUpAll();
    void PlaceAll();
    void RecheckAll();
    void Recheck(int i);
    bool FollowToDeath(const Particle& p, AgeClock& clock) const;

    // The last velocity limit slowdown worked out, for the dampen and step it was worked out for.
    float keptExcessDampen_ = -1, keptExcessStep_ = -1, keptExcess_ = 1;

    std::vector<AgeClock> clocks_;  // beside particles_, kept while ages are counted
    std::vector<int> burstCyclesFired_;
    Random random_;
    float rateCarry_ = 0;
    Quaternion shapeTurn_;
    Vector3 shapeTurnOf_;
    bool shapeTurnKnown_ = false;
    // The system whose particles this one shows instead of its own (see MirrorParticlesOf). Its
    // own stay stopped and empty meanwhile, so they are what it shows once the leader is gone.
    Handle<ParticleSystem> mirrored_;
    const ParticleSystem& Shown() const {
        const ParticleSystem* leader = mirrored_.Get();
        return leader ? *leader : *this;
    }
};

}  // namespace mf
