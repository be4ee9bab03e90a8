#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void ParticleSystem::OnCreated() {
    random_.Seed(Rng().Next());
    EnsureCapacity();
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

void ParticleSystem::OnEveryFrame() { Simulate(Time().SmoothedDeltaTime()); }

void ParticleSystem::Resize() {
    const int wanted = std::clamp(main.maxParticles, 0, kMaxCapacity);
    if (static_cast<int>(particles_.size()) == wanted) return;
    particles_.resize(wanted);
    // A system made with the default capacity and then set to a handful of slots gives the rest
    // back: every floating text's icon would otherwise keep a thousand.
    if (particles_.capacity() > particles_.size()) particles_.shrink_to_fit();
    count_ = std::min(count_, wanted);
}

void ParticleSystem::Restart() {
    time_ = 0;
    delayLeft_ = std::max(0.0f, main.startDelay);
    rateCarry_ = 0;
    cycleFinished_ = false;
    burstCyclesFired_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Play() {
    if (state_ == State::Playing) return;
    if (state_ == State::Stopped) Restart();
    state_ = State::Playing;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    state_ = State::Stopped;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    for (int i = 0; i < count && count_ < Capacity(); ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || !(dt > 0)) return;
    EnsureCapacity();
    dt *= std::max(0.0f, main.simulationSpeed);
    AdvanceParticles(dt);
    if (state_ != State::Playing) return;

    float emitTime = dt;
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
            } else {
                cycleFinished_ = true;
            }
        }
    }
    // A finished, non-looping system stops by itself once its last particle is gone.
    if (cycleFinished_ && count_ == 0) state_ = State::Stopped;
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

void ParticleSystem::AgeParticles(float dt) {
    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            p = particles_[--count_];
        else
            ++i;
    }
}

void ParticleSystem::AdvanceParticles(float dt) {
    if (count_ == 0) return;
    // Where a particle is and how it looks only matter to the picture; when and which particles die
    // decides when the system stops, which the game sees, so ageing goes on as on screen.
    if (!GetScene().IsDrawn()) {
        AgeParticles(dt);
        return;
    }
    // Without a gravity modifier there is nothing to add, and the emitter's world rotation (a walk
    // up its parents) is not needed.
    const bool falls = main.gravityModifier != 0;
    const Vector3 gravity = falls ? SimulationGravity() * (main.gravityModifier * dt) : Vector3::Zero();
    const float keepExcess = velocityLimit.enabled ? KeptExcessSpeed(dt) : 1.0f;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter to the renderer: fill the hole with the last particle.
            p = particles_[--count_];
            continue;
        }
        if (falls) p.velocity += gravity;
        if (velocityLimit.enabled) {
            const float speed = p.velocity.Magnitude();
            const float limit = std::max(0.0f, velocityLimit.limit);
            if (speed > limit) p.velocity *= (limit + (speed - limit) * keepExcess) / speed;
        }
        p.position += p.velocity * dt;
        const float t = p.NormalizedAge();
        p.color =
            colorOverLifetime.enabled ? Multiply(p.startColor, colorOverLifetime.gradient.Evaluate(t)) : p.startColor;
        p.size = sizeOverLifetime.enabled
                     ? p.startSize * (sizeOverLifetime.startMultiplier +
                                      (sizeOverLifetime.endMultiplier - sizeOverLifetime.startMultiplier) * t)
                     : p.startSize;
        ++i;
    }
}

void ParticleSystem::EmitDue(float from, float to) {
    if (!emission.enabled) return;
    FireBursts(to);
    if (emission.rateOverTime > 0) {
        rateCarry_ += emission.rateOverTime * (to - from);
        const int whole = static_cast<int>(rateCarry_);
        rateCarry_ -= whole;
        Emit(whole);
    }
}

void ParticleSystem::FireBursts(float to) {
    if (burstCyclesFired_.size() != emission.bursts.size()) burstCyclesFired_.resize(emission.bursts.size(), 0);
    for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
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
}

Vector3 ParticleSystem::SimulationGravity() const {
    const Vector3 down = Vector3::Down() * kGravity;
    if (main.simulationSpace == ParticleSimulationSpace::World) return down;
    // Gravity pulls towards the world's down whatever way the emitter is turned.
    return Object().Rotation().Inverse() * down;
}

void ParticleSystem::PickStartInShape(Vector3& position, Vector3& direction) {
    position = Vector3::Zero();
    direction = Vector3::Forward();
    if (!shape.enabled) return;
    switch (shape.shapeType) {
        case ParticleShapeType::Cone: {
            // A point on the base disc; the further out, the more its path leans out (up to `angle`).
            const float spin = random_.Range(0.0f, kTwoPi);
            const float reach = std::sqrt(random_.Value());
            const Vector2 out(std::cos(spin), std::sin(spin));
            position = Vector3(out.x, out.y, 0) * (reach * shape.radius);
            const float lean =
                std::clamp(shape.angle, 0.0f, 90.0f) * kDegToRad * (shape.radius > 0 ? reach : random_.Value());
            direction = Vector3(out.x * std::sin(lean), out.y * std::sin(lean), std::cos(lean));
            break;
        }
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            direction = RandomUnitVector(random_);
            if (shape.shapeType == ParticleShapeType::Hemisphere) direction.z = std::fabs(direction.z);
            position = direction * (std::cbrt(random_.Value()) * shape.radius);
            break;
        }
        case ParticleShapeType::Box:
            position = {random_.Range(-0.5f, 0.5f) * shape.boxSize.x, random_.Range(-0.5f, 0.5f) * shape.boxSize.y,
                        random_.Range(-0.5f, 0.5f) * shape.boxSize.z};
            break;
        case ParticleShapeType::Circle: {
            const float spin = random_.Range(0.0f, kTwoPi);
            direction = {std::cos(spin), std::sin(spin), 0};
            position = direction * (std::sqrt(random_.Value()) * shape.radius);
            break;
        }
        case ParticleShapeType::Mesh:
            if (shape.mesh && shape.mesh->VertexCount() > 0)
                position = shape.mesh->Positions()[random_.Range(0, static_cast<int>(shape.mesh->VertexCount()))];
            break;
    }
    const Quaternion turn = ShapeTurn();
    position = turn * Vector3::Scale(position, shape.scale) + shape.position;
    direction = (turn * direction).Normalized();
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
    Particle& p = particles_[count_++];
    Vector3 position, direction;
    PickStartInShape(position, direction);
    const float speed = main.startSpeed.Pick(random_);
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        position = Object().TransformPoint(position);
        direction = Object().TransformDirection(direction);
    }
    p.position = position;
    p.velocity = direction * speed;
    p.lifetime = std::max(main.startLifetime.Pick(random_), 0.0001f);
    p.age = 0;
    p.startSize = main.startSize.Pick(random_);
    p.rotation = main.startRotation.Pick(random_);
    p.startColor = main.startColor.Pick(random_);
    p.color = colorOverLifetime.enabled ? Multiply(p.startColor, colorOverLifetime.gradient.Evaluate(0)) : p.startColor;
    p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.startMultiplier : p.startSize;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSimulationSpace::World ? p.position : Object().TransformPoint(p.position);
}

Matrix4x4 ParticleSystem::MeshParticleMatrix(const Particle& p) const {
    const Quaternion rotation = Object().Rotation() * Quaternion::Euler(0, 0, p.rotation);
    Vector3 scale = Vector3::One() * p.size;
    if (main.simulationSpace == ParticleSimulationSpace::Local) scale = Vector3::Scale(scale, Object().LossyScale());
    return Matrix4x4::TRS(WorldPosition(p), rotation, scale);
}

}  // namespace mf
