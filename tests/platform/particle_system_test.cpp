#include "platform/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "platform/scene.h"

namespace mf {
namespace {

constexpr float kDt = 0.02f;

// A scene with one emitter configured as a plain upward stream: no spread, constant values, so
// every particle's path can be worked out by hand.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = &scene.CreateObject("fx");
        fx = &object->AddComponent<ParticleSystem>();
        fx->main.startLifetime = 1;
        fx->main.startSpeed = 2;
        fx->main.startSize = 0.5f;
        fx->main.looping = false;
        fx->main.duration = 1;
        fx->emission.rateOverTime = 0;
        fx->shape.shapeType = ParticleShapeType::Cone;
        fx->shape.angle = 0;
        fx->shape.radius = 0;
        fx->shape.rotation = {-90, 0, 0};  // straight up
    }

    void Run(float seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / kDt)); frames > 0; --frames) scene.Frame(kDt);
    }

    Scene scene{7};
    SceneObject* object = nullptr;
    ParticleSystem* fx = nullptr;
};

TEST_F(ParticleTest, BurstsEmitTheirCountAtTheirTimes) {
    const struct {
        const char* name;
        ParticleBurst burst;
        float after;
        int expected;
    } cases[] = {
        {"one burst at the start", ParticleBurst(0, 5), kDt, 5},
        {"not before its time", ParticleBurst(0.5f, 3), 0.4f, 0},
        {"at its time", ParticleBurst(0.5f, 3), 0.6f, 3},
        {"three cycles 0.1 s apart", ParticleBurst(0, 2, 3, 0.1f), 0.3f, 6},
        {"cycles stop at the end of the duration", ParticleBurst(0.6f, 1, 10, 0.3f), 0.99f, 2},
    };
    for (const auto& c : cases) {
        fx->Stop(ParticleStopBehavior::StopEmittingAndClear);
        fx->emission.bursts = {c.burst};
        fx->Play();
        Run(c.after);
        EXPECT_EQ(fx->ParticleCount(), c.expected) << c.name;
    }
}

// When the next burst is due is kept from frame to frame: a change to the bursts while the system
// plays must be seen from the next step on.
TEST_F(ParticleTest, BurstsChangedWhilePlayingFireAsChanged) {
    fx->main.startLifetime = 100;
    fx->main.duration = 2;
    fx->emission.bursts = {ParticleBurst(0, 1)};
    fx->Play();
    Run(0.5f);
    ASSERT_EQ(fx->ParticleCount(), 1);
    fx->emission.bursts[0].cycles = 3;  // due again at 1 s (and at 2 s, the end of the cycle)
    Run(0.6f);
    EXPECT_EQ(fx->ParticleCount(), 2) << "a spent burst given more cycles fires them";
    fx->emission.bursts.push_back(ParticleBurst(1.5f, 4));
    Run(0.5f);
    EXPECT_EQ(fx->ParticleCount(), 6) << "a burst added mid-cycle fires at its time";
    fx->emission.bursts[1].cycles = 2;
    fx->emission.bursts[1].repeatInterval = 0.2f;
    Run(0.2f);
    EXPECT_EQ(fx->ParticleCount(), 10) << "a burst's repeat brought forward";
}

TEST_F(ParticleTest, ParticlesMoveByTheirVelocityAndFall) {
    fx->emission.bursts = {ParticleBurst(0, 1)};
    fx->main.startLifetime = 10;
    fx->Play();
    scene.Frame(kDt);  // emitted at the end of this frame
    ASSERT_EQ(fx->ParticleCount(), 1);
    EXPECT_NEAR(fx->Particles()[0].position.y, 0, 1e-5f);
    Run(0.5f);
    EXPECT_NEAR(fx->Particles()[0].position.y, 1.0f, 1e-3f);
    EXPECT_NEAR(fx->Particles()[0].position.x, 0, 1e-4f);

    // With gravity the speed drops by g per second.
    fx->Clear();
    fx->main.gravityModifier = 1;
    fx->Emit(1);
    Run(0.1f);
    EXPECT_NEAR(fx->Particles()[0].velocity.y, 2 - 0.981f, 1e-3f);
}

TEST_F(ParticleTest, ParticlesAgeOutAndAFinishedSystemStops) {
    fx->emission.bursts = {ParticleBurst(0, 4)};
    fx->main.startLifetime = 0.5f;
    fx->Play();
    Run(0.3f);
    EXPECT_EQ(fx->ParticleCount(), 4);
    EXPECT_NEAR(fx->Particles()[0].age, 0.28f, 1e-4f);
    Run(0.3f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    Run(0.5f);
    EXPECT_TRUE(fx->IsStopped()) << "non-looping, duration over, nothing left";
    EXPECT_FALSE(fx->IsAlive());
}

// A finished system is left out of the frame until something gives it work: each way back in
// must bring it back, or its particles would hang in the air.
TEST_F(ParticleTest, AFinishedSystemComesBackWhenPlayedOrEmitting) {
    fx->emission.bursts = {ParticleBurst(0, 2)};
    fx->main.startLifetime = 0.5f;
    const struct {
        const char* name;
        void (*wake)(SceneObject&, ParticleSystem&);
        int born;
        float age;  // a burst starts in the first frame's step, after that step's ageing
    } cases[] = {
        {"emitting by hand", [](SceneObject&, ParticleSystem& p) { p.Emit(3); }, 3, 0.2f},
        {"played again", [](SceneObject&, ParticleSystem& p) { p.Play(); }, 2, 0.18f},
        {"back from the pool, playing on awake",
         [](SceneObject& o, ParticleSystem& p) {
             p.main.playOnAwake = true;
             o.SetActive(false);
             o.SetActive(true);
         },
         2, 0.18f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx->main.playOnAwake = false;
        fx->Play();
        Run(1.5f);
        ASSERT_TRUE(fx->IsStopped());
        ASSERT_EQ(fx->ParticleCount(), 0);
        c.wake(*object, *fx);
        Run(0.2f);
        ASSERT_EQ(fx->ParticleCount(), c.born);
        EXPECT_NEAR(fx->Particles()[0].age, c.age, 1e-4f) << "its particles age again";
        EXPECT_NEAR(fx->Particles()[0].position.y, 2 * c.age, 1e-4f) << "and move again";
        Run(0.4f);
        EXPECT_EQ(fx->ParticleCount(), 0) << "and die on time";
    }
}

TEST_F(ParticleTest, ColourOverLifetimeFadesEachParticle) {
    fx->main.startColor = Color(1, 0.5f, 0, 1);
    fx->colorOverLifetime.enabled = true;
    fx->colorOverLifetime.gradient = ColorGradient::Fade(Color::White(), 1, 0);
    fx->Emit(1);
    float previousAlpha = 1.01f;
    for (int i = 0; i < 4; ++i) {
        Run(0.2f);
        const Particle& p = fx->Particles()[0];
        const Color colour = fx->ParticleColor(p);
        EXPECT_LT(colour.a, previousAlpha);
        EXPECT_NEAR(colour.a, 1 - p.NormalizedAge(), 1e-4f);
        EXPECT_FLOAT_EQ(colour.g, 0.5f) << "the start colour is kept under the gradient";
        previousAlpha = colour.a;
    }
    // A gradient with a colour change tints as well.
    fx->colorOverLifetime.gradient = ColorGradient::Between(Color(1, 1, 1, 1), Color(0, 0, 1, 1));
    fx->Clear();
    fx->Emit(1);
    Run(0.5f);
    EXPECT_NEAR(fx->ParticleColor(fx->Particles()[0]).r, 0.5f, 0.02f);
}

TEST_F(ParticleTest, AFinishedCycleStopsWithItsLastParticle) {
    fx->main.duration = 0.2f;
    fx->emission.bursts = {ParticleBurst(0, 1)};
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "undrawn");
        scene.SetDrawn(drawn);
        fx->Stop(ParticleStopBehavior::StopEmittingAndClear);
        fx->Play();
        Run(0.5f);
        EXPECT_FALSE(fx->IsEmitting()) << "the cycle is over";
        EXPECT_TRUE(fx->IsPlaying()) << "while its particle lives";
        Run(0.6f);
        EXPECT_EQ(fx->ParticleCount(), 0);
        EXPECT_TRUE(fx->IsStopped()) << "and stops once it is gone";
    }
}

TEST_F(ParticleTest, SizeOverLifetimeScalesEachParticle) {
    fx->sizeOverLifetime.enabled = true;
    fx->sizeOverLifetime.startMultiplier = 2;
    fx->sizeOverLifetime.endMultiplier = 0;
    fx->Emit(1);
    EXPECT_FLOAT_EQ(fx->ParticleSize(fx->Particles()[0]), 1) << "born at the start multiplier";
    Run(0.5f);
    const Particle& p = fx->Particles()[0];
    EXPECT_NEAR(fx->ParticleSize(p), 0.5f * 2 * (1 - p.NormalizedAge()), 1e-5f) << "blended over its life";
    const Matrix4x4 m = fx->MeshParticleMatrix(p);
    EXPECT_NEAR(m.MultiplyPoint3x4({1, 0, 0}).x - m.MultiplyPoint3x4({0, 0, 0}).x, fx->ParticleSize(p), 1e-5f)
        << "and drawn at that size";
    fx->sizeOverLifetime.enabled = false;
    EXPECT_FLOAT_EQ(fx->ParticleSize(p), 0.5f) << "without the module, its start size";
}

TEST_F(ParticleTest, VelocityLimitSlowsParticlesTowardsTheLimit) {
    fx->main.startSpeed = 10;
    fx->main.startLifetime = 5;
    fx->velocityLimit.enabled = true;
    fx->velocityLimit.limit = 2;
    fx->velocityLimit.dampen = 0.1f;
    fx->Emit(1);
    float previous = 10;
    for (int i = 0; i < 10; ++i) {
        Run(0.1f);
        const float speed = fx->Particles()[0].velocity.Magnitude();
        EXPECT_LT(speed, previous);
        EXPECT_GT(speed, 2.0f);
        previous = speed;
    }
    EXPECT_LT(previous, 2.1f) << "after a second the excess is nearly gone";

    // The slowing does not depend on the frame rate.
    Scene other{7};
    auto& coarse = other.CreateObject("fx").AddComponent<ParticleSystem>();
    coarse.main = fx->main;
    coarse.shape = fx->shape;
    coarse.velocityLimit = fx->velocityLimit;
    coarse.emission.rateOverTime = 0;
    coarse.Emit(1);
    for (int i = 0; i < 5; ++i) other.Frame(0.1f);
    fx->Clear();
    fx->Emit(1);
    Run(0.5f);
    EXPECT_NEAR(coarse.Particles()[0].velocity.Magnitude(), fx->Particles()[0].velocity.Magnitude(), 0.01f);

    // Dampen 1 clamps at once.
    fx->velocityLimit.dampen = 1;
    fx->Clear();
    fx->Emit(1);
    scene.Frame(kDt);
    EXPECT_NEAR(fx->Particles()[0].velocity.Magnitude(), 2.0f, 1e-4f);
}

TEST_F(ParticleTest, RateLoopsAndCapacity) {
    fx->emission.rateOverTime = 10;
    fx->main.startLifetime = 100;
    fx->main.looping = true;
    fx->Play();
    Run(1.0f);
    EXPECT_NEAR(fx->ParticleCount(), 10, 1);

    // A looping burst fires again each cycle.
    fx->Stop(ParticleStopBehavior::StopEmittingAndClear);
    fx->emission.rateOverTime = 0;
    fx->emission.bursts = {ParticleBurst(0, 1)};
    fx->Play();
    Run(3.1f);
    EXPECT_EQ(fx->ParticleCount(), 4);  // cycles starting at 0, 1, 2 and 3 s

    // Beyond the capacity particles are dropped, and the pool never grows.
    fx->Stop(ParticleStopBehavior::StopEmittingAndClear);
    fx->main.maxParticles = 3;
    fx->emission.bursts = {ParticleBurst(0, 10)};
    fx->Play();
    scene.Frame(kDt);
    EXPECT_EQ(fx->ParticleCount(), 3);
    EXPECT_EQ(fx->Capacity(), 3);
}

TEST_F(ParticleTest, StopClearEmitAndPlayOnAwake) {
    fx->emission.rateOverTime = 50;
    fx->main.looping = true;
    fx->main.startLifetime = 5;
    fx->Play();
    Run(0.2f);
    const int live = fx->ParticleCount();
    ASSERT_GT(live, 0);
    fx->Stop();
    Run(0.2f);
    EXPECT_EQ(fx->ParticleCount(), live) << "stopping only ends emission";
    EXPECT_TRUE(fx->IsAlive());
    fx->Clear();
    EXPECT_EQ(fx->ParticleCount(), 0);
    fx->Emit(3);
    EXPECT_EQ(fx->ParticleCount(), 3) << "Emit works on a stopped system";
    fx->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(fx->ParticleCount(), 0);

    // Back from the pool: an effect that plays on awake starts over.
    fx->main.playOnAwake = true;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->PlaybackTime(), 0);
    fx->Pause();
    Run(0.2f);
    EXPECT_EQ(fx->ParticleCount(), 0) << "paused: nothing moves or is emitted";
}

// A mirror shows its leader's particles from its own place and in its own looks, and runs none of
// its own: playing, emitting or being handed out again leaves it empty until it stops mirroring.
TEST_F(ParticleTest, AMirrorShowsItsLeadersParticlesFromItsOwnPlaceAndRunsNoneOfItsOwn) {
    fx->emission.rateOverTime = 50;
    fx->main.looping = true;
    SceneObject& beside = scene.CreateObject("beside");
    beside.SetPosition({3, 0, 0});
    ParticleSystem& mirror = beside.AddComponent<ParticleSystem>();
    mirror.emission.rateOverTime = 200;
    mirror.colorOverLifetime.enabled = true;
    mirror.colorOverLifetime.gradient = ColorGradient::Fade(Color::White(), 1, 0);
    mirror.MirrorParticlesOf(fx);
    fx->Play();
    mirror.Play();
    mirror.Emit(5);
    beside.SetActive(false);
    beside.SetActive(true);  // plays on awake, as one handed out by the pool would
    Run(0.3f);

    ASSERT_GT(fx->ParticleCount(), 0);
    EXPECT_TRUE(mirror.IsPlaying());
    ASSERT_EQ(mirror.ParticleCount(), fx->ParticleCount()) << "the leader's particles, none of its own";
    for (int i = 0; i < fx->ParticleCount(); ++i) {
        const Particle& led = fx->Particles()[i];
        const Particle& shown = mirror.Particles()[i];
        EXPECT_EQ(&shown, &led);
        EXPECT_EQ(mirror.WorldPosition(shown), fx->WorldPosition(led) + Vector3(3, 0, 0)) << "from its own place";
        if (led.age > 0) {
            EXPECT_LT(mirror.ParticleColor(shown).a, fx->ParticleColor(led).a) << "in its own looks";
        }
    }

    mirror.MirrorParticlesOf(nullptr);
    EXPECT_EQ(mirror.ParticleCount(), 0) << "its own again, stopped and empty";
    EXPECT_TRUE(mirror.IsStopped());
    mirror.Play();
    Run(0.1f);
    EXPECT_GE(mirror.ParticleCount(), 19) << "emitting at its own rate, 200 a second";

    mirror.MirrorParticlesOf(fx);
    mirror.Play();
    mirror.Emit(5);
    beside.SetActive(false);
    beside.SetActive(true);
    scene.Destroy(object);
    Run(kDt);
    EXPECT_EQ(mirror.ParticleCount(), 0) << "nothing once the leader is gone";
    EXPECT_FALSE(mirror.IsAlive());
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    fx->main.startSpeed = 0;
    fx->main.startLifetime = 10;
    for (const auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        fx->main.simulationSpace = space;
        object->SetPosition({0, 0, 0});
        fx->Clear();
        fx->Emit(1);
        object->SetPosition({5, 0, 0});
        const Vector3 seen = fx->WorldPosition(fx->Particles()[0]);
        EXPECT_NEAR(seen.x, space == ParticleSimulationSpace::Local ? 5 : 0, 1e-5f);
    }
    // A mesh particle is drawn at its place with its size.
    const Matrix4x4 m = fx->MeshParticleMatrix(fx->Particles()[0]);
    EXPECT_NEAR(m.MultiplyPoint3x4({1, 0, 0}).x, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, ShapesStartParticlesWhereTheySay) {
    fx->main.startLifetime = 10;
    fx->main.maxParticles = 200;
    const struct {
        ParticleShapeType type;
        float radius, angle;
    } cases[] = {
        {ParticleShapeType::Cone, 0.5f, 30},
        {ParticleShapeType::Sphere, 1.0f, 0},
        {ParticleShapeType::Hemisphere, 1.0f, 0},
        {ParticleShapeType::Circle, 0.7f, 0},
    };
    for (const auto& c : cases) {
        fx->shape.shapeType = c.type;
        fx->shape.radius = c.radius;
        fx->shape.angle = c.angle;
        fx->shape.rotation = {};
        fx->Clear();
        fx->Emit(200);
        for (const Particle& p : fx->Particles()) {
            EXPECT_LE(p.position.Magnitude(), c.radius + 1e-4f);
            const Vector3 dir = p.velocity.Normalized();
            if (c.type == ParticleShapeType::Cone) {
                EXPECT_LE(Vector3::Angle(dir, Vector3::Forward()), c.angle + 0.01f);
            } else if (c.type == ParticleShapeType::Hemisphere) {
                EXPECT_GE(dir.z, -1e-5f);
            } else if (c.type == ParticleShapeType::Circle) {
                EXPECT_NEAR(p.position.z, 0, 1e-5f);
            }
        }
    }
    // Box: inside its size; mesh with no mesh: from the shape's origin along its forward.
    fx->shape.shapeType = ParticleShapeType::Box;
    fx->shape.boxSize = {2, 1, 4};
    fx->Clear();
    fx->Emit(100);
    for (const Particle& p : fx->Particles()) {
        EXPECT_LE(std::fabs(p.position.x), 1.0f);
        EXPECT_LE(std::fabs(p.position.z), 2.0f);
    }
    fx->shape.shapeType = ParticleShapeType::Mesh;
    fx->shape.rotation = {-90, 0, 0};
    fx->Clear();
    fx->Emit(1);
    EXPECT_NEAR(fx->Particles()[0].position.Magnitude(), 0, 1e-5f);
    EXPECT_NEAR(fx->Particles()[0].velocity.Normalized().y, 1, 1e-5f);
}

// Nothing draws a headless run, so its particles are only counted; the game still sees the same
// system: the same count every frame, the same particles dying, the same moment it stops. Each
// case runs one system twice, in a drawn scene and in one that is not drawn (or is drawn only
// now and then), with the same script of frames.
class ParticlesUndrawn : public ::testing::Test {
protected:
    struct Case {
        const char* name;
        void (*setUp)(ParticleSystem&);
        // Called on both systems before each frame; `subject` is the one that is not always drawn.
        void (*beforeFrame)(int frame, ParticleSystem&, Scene&, bool subject);
        float (*frameSeconds)(int frame);
    };

    static ParticleSystem& MakeSystem(Scene& scene, const Case& c) {
        SceneObject& object = scene.CreateObject("fx");
        object.SetPosition({1, 2, 3});
        ParticleSystem& fx = object.AddComponent<ParticleSystem>();
        fx.main.looping = false;
        fx.main.duration = 0.5f;
        fx.main.startLifetime = FloatRange(0.2f, 0.9f);
        fx.main.startSpeed = FloatRange(1, 3);
        fx.main.gravityModifier = 0.5f;
        fx.emission.rateOverTime = 40;
        fx.emission.bursts = {ParticleBurst(0.1f, 5, 3, 0.1f)};
        fx.emission.bursts[0].maxCount = 9;
        fx.shape.shapeType = ParticleShapeType::Sphere;
        fx.colorOverLifetime.enabled = true;
        fx.velocityLimit.enabled = true;
        c.setUp(fx);
        fx.SetRandomSeed(11);
        return fx;
    }

    // Runs the case frame by frame and stops at the first difference the game could see. Where both
    // are drawn, each particle must be the same to the last bit.
    static void Compare(const Case& c, int frames, int& framesAlive) {
        Scene drawn{3}, subject{3};
        subject.SetDrawn(false);
        ParticleSystem& shown = MakeSystem(drawn, c);
        ParticleSystem& counted = MakeSystem(subject, c);
        framesAlive = 0;
        for (int frame = 0; frame < frames; ++frame) {
            c.beforeFrame(frame, shown, drawn, false);
            c.beforeFrame(frame, counted, subject, true);
            drawn.Frame(c.frameSeconds(frame));
            subject.Frame(c.frameSeconds(frame));
            SCOPED_TRACE(::testing::Message() << c.name << ", frame " << frame);
            ASSERT_EQ(counted.ParticleCount(), shown.ParticleCount());
            ASSERT_EQ(counted.IsPlaying(), shown.IsPlaying());
            ASSERT_EQ(counted.IsStopped(), shown.IsStopped());
            ASSERT_EQ(counted.IsAlive(), shown.IsAlive());
            ASSERT_EQ(counted.PlaybackTime(), shown.PlaybackTime());
            for (int i = 0; i < shown.ParticleCount(); ++i) {
                const Particle &a = shown.Particles()[i], &b = counted.Particles()[i];
                // The same draws of the random stream give each particle the same lifetime.
                ASSERT_EQ(b.lifetime, a.lifetime) << "particle " << i;
                if (!subject.IsDrawn()) continue;
                ASSERT_EQ(b.age, a.age) << "particle " << i;
                ASSERT_EQ(counted.ParticleColor(b).a, shown.ParticleColor(a).a) << "particle " << i;
                ASSERT_EQ(b.position, a.position) << "particle " << i;
            }
            framesAlive += shown.IsAlive() ? 1 : 0;
        }
    }
};

float Steady(int) { return kDt; }
void Plain(ParticleSystem&) {}
void NoScript(int, ParticleSystem&, Scene&, bool) {}

TEST_F(ParticlesUndrawn, SeeTheSameSystemAsADrawnScene) {
    const Case cases[] = {
        {"a stream and bursts that stop by themselves", Plain, NoScript, Steady},
        {"a burst of short lives and a long-lived particle",
         [](ParticleSystem& fx) {
             fx.main.startLifetime = FloatRange(0.05f, 3.0f);
             fx.emission.rateOverTime = 0;
             fx.emission.bursts = {ParticleBurst(0, 12), ParticleBurst(0.3f, 1)};
         },
         NoScript, Steady},
        {"stopped, cleared and played again, looping", [](ParticleSystem& fx) { fx.main.looping = true; },
         [](int frame, ParticleSystem& fx, Scene&, bool) {
             if (frame == 30) fx.Stop();
             if (frame == 45 || frame == 80) fx.Play();
             if (frame == 70) fx.Stop(ParticleStopBehavior::StopEmittingAndClear);
             if (frame == 100) fx.Emit(4);
             if (frame == 110) fx.Pause();
             if (frame == 120) fx.Play();
         },
         Steady},
        {"frames of changing length, and a simulation speed",
         [](ParticleSystem& fx) {
             fx.main.looping = true;
             fx.main.simulationSpeed = 1.3f;
         },
         NoScript, [](int frame) { return frame % 7 == 3     ? 0.05f
                                          : (frame / 20) % 2 ? 0.016f
                                                             : kDt; }},
        // Where a life is a whole number of frames, the rounding of the summed frames decides the
        // frame it ends in.
        {"lives of a whole number of frames", [](ParticleSystem& fx) { fx.main.startLifetime = 0.2f; }, NoScript,
         Steady},
        {"lives of a whole number of sixtieths", [](ParticleSystem& fx) { fx.main.startLifetime = 0.5f; }, NoScript,
         [](int) { return 1.0f / 60; }},
        {"drawn now and then",
         [](ParticleSystem& fx) {
             fx.main.looping = true;
             fx.main.startSpeed = 0;  // so a particle born unseen is placed where it would have been
             fx.main.gravityModifier = 0;
         },
         [](int frame, ParticleSystem&, Scene& scene, bool subject) {
             if (subject && frame % 40 == 0) scene.SetDrawn(!scene.IsDrawn());
         },
         Steady},
    };
    for (const Case& c : cases) {
        int framesAlive = 0;
        Compare(c, 160, framesAlive);
        if (HasFatalFailure()) return;
        EXPECT_GT(framesAlive, 30) << c.name;
    }
}

// Each way of starting a particle takes its own number of draws from the random stream; an undrawn
// start must take as many, or every later lifetime would differ.
TEST_F(ParticlesUndrawn, EveryShapeAndRangeDrawsAsOnScreen) {
    static const auto mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->AddVertex({0, 1, 0}, Vector3::Up(), Color::White());
        m->AddVertex({1, 0, 0}, Vector3::Up(), Color::White());
        return m;
    }();
    using Set = void (*)(ParticleSystem&);
    const std::pair<const char*, Set> shapes[] = {
        {"cone", [](ParticleSystem& fx) { fx.shape.shapeType = ParticleShapeType::Cone; }},
        {"cone from a point",
         [](ParticleSystem& fx) {
             fx.shape.shapeType = ParticleShapeType::Cone;
             fx.shape.radius = 0;
         }},
        {"hemisphere", [](ParticleSystem& fx) { fx.shape.shapeType = ParticleShapeType::Hemisphere; }},
        {"box", [](ParticleSystem& fx) { fx.shape.shapeType = ParticleShapeType::Box; }},
        {"circle", [](ParticleSystem& fx) { fx.shape.shapeType = ParticleShapeType::Circle; }},
        {"mesh",
         [](ParticleSystem& fx) {
             fx.shape.shapeType = ParticleShapeType::Mesh;
             fx.shape.mesh = mesh;
         }},
        {"mesh without one", [](ParticleSystem& fx) { fx.shape.shapeType = ParticleShapeType::Mesh; }},
        {"no shape", [](ParticleSystem& fx) { fx.shape.enabled = false; }},
        {"picks in ranges",
         [](ParticleSystem& fx) {
             fx.main.startSize = FloatRange(0.1f, 0.3f);
             fx.main.startRotation = FloatRange(0, 360);
             fx.main.startColor = ColorRange(Color::White(), Color(1, 0, 0, 1));
         }},
        {"constant picks",
         [](ParticleSystem& fx) {
             fx.main.startSpeed = 2;
             fx.main.startColor = Color(0, 1, 0, 1);
         }},
    };
    for (const auto& [name, set] : shapes) {
        const Case c{name, set, NoScript, Steady};
        int framesAlive = 0;
        Compare(c, 60, framesAlive);
        if (HasFatalFailure()) return;
    }
}

// Most frames of a playing system take a quick step that keeps what it worked out for the frame
// time and the modules as they were. Whatever changes between frames, a system stepped by its
// scene's frames must stay, to the last bit, the twin of one given each frame's time by Simulate,
// which always takes the whole step.
TEST(ParticleQuickStep, FollowsEveryChangeLikeTheWholeStep) {
    using Change = void (*)(int frame, ParticleSystem&, Scene&);
    const struct {
        const char* name;
        Change change;  // from frame 20 on, before each frame
        float laterFrame = kDt;
    } cases[] = {
        {"gravity on", [](int, ParticleSystem& fx, Scene&) { fx.main.gravityModifier = 0.6f; }},
        {"falling in world space",
         [](int, ParticleSystem& fx, Scene&) {
             fx.main.simulationSpace = ParticleSimulationSpace::World;
             fx.main.gravityModifier = -0.3f;
         }},
        {"falling in its own space while the emitter turns",
         [](int frame, ParticleSystem& fx, Scene&) {
             fx.main.gravityModifier = 0.5f;
             fx.Object().SetRotation(Quaternion::Euler(0, 0, 4.0f * frame));
         }},
        {"a faster simulation", [](int, ParticleSystem& fx, Scene&) { fx.main.simulationSpeed = 1.7f; }},
        {"a simulation at a standstill", [](int, ParticleSystem& fx, Scene&) { fx.main.simulationSpeed = 0; }},
        {"no speed limit", [](int, ParticleSystem& fx, Scene&) { fx.velocityLimit.enabled = false; }},
        {"a lower limit", [](int, ParticleSystem& fx, Scene&) { fx.velocityLimit.limit = 0.3f; }},
        {"a stronger dampen", [](int, ParticleSystem& fx, Scene&) { fx.velocityLimit.dampen = 0.8f; }},
        {"a stream switched on", [](int, ParticleSystem& fx, Scene&) { fx.emission.rateOverTime = 25; }},
        {"emission switched off", [](int, ParticleSystem& fx, Scene&) { fx.emission.enabled = false; }},
        {"a shorter cycle", [](int, ParticleSystem& fx, Scene&) { fx.main.duration = 0.45f; }},
        {"fewer slots", [](int, ParticleSystem& fx, Scene&) { fx.main.maxParticles = 2; }},
        {"longer frames", [](int, ParticleSystem&, Scene&) {}, 0.031f},
        {"undrawn for a while",
         [](int frame, ParticleSystem&, Scene& scene) { scene.SetDrawn(frame < 25 || frame > 40); }},
        {"paused for a while",
         [](int frame, ParticleSystem& fx, Scene&) {
             if (frame == 20) fx.Pause();
             if (frame == 30) fx.Play();
         }},
    };
    const auto make = [](Scene& scene) -> ParticleSystem& {
        SceneObject& object = scene.CreateObject("fx");
        object.SetPosition({1, 2, 3});
        ParticleSystem& fx = object.AddComponent<ParticleSystem>();
        fx.main.looping = false;
        fx.main.duration = 1;
        fx.main.startLifetime = FloatRange(0.5f, 1.4f);
        fx.main.startSpeed = FloatRange(1, 3);
        fx.emission.rateOverTime = 0;
        fx.emission.bursts = {ParticleBurst(0, 4), ParticleBurst(0.5f, 2)};
        fx.shape.angle = 30;
        fx.shape.radius = 0.2f;
        fx.velocityLimit.enabled = true;
        fx.velocityLimit.limit = 1;
        fx.velocityLimit.dampen = 0.2f;
        fx.SetRandomSeed(5);
        fx.Stop(ParticleStopBehavior::StopEmittingAndClear);
        fx.Play();
        return fx;
    };
    for (const auto& c : cases) {
        Scene framedScene{3}, steppedScene{3};
        ParticleSystem &framed = make(framedScene), &stepped = make(steppedScene);
        int framesAlive = 0;
        for (int frame = 0; frame < 100; ++frame) {
            if (frame >= 20) {
                c.change(frame, framed, framedScene);
                c.change(frame, stepped, steppedScene);
            }
            framedScene.Frame(frame >= 20 ? c.laterFrame : kDt);
            stepped.Simulate(framedScene.Time().SmoothedDeltaTime());
            SCOPED_TRACE(::testing::Message() << c.name << ", frame " << frame);
            ASSERT_EQ(framed.ParticleCount(), stepped.ParticleCount());
            ASSERT_EQ(framed.IsPlaying(), stepped.IsPlaying());
            ASSERT_EQ(framed.IsStopped(), stepped.IsStopped());
            ASSERT_EQ(framed.PlaybackTime(), stepped.PlaybackTime());
            for (int i = 0; i < framed.ParticleCount(); ++i) {
                const Particle &a = framed.Particles()[i], &b = stepped.Particles()[i];
                ASSERT_EQ(a.age, b.age) << "particle " << i;
                ASSERT_EQ(a.position, b.position) << "particle " << i;
                ASSERT_EQ(a.velocity, b.velocity) << "particle " << i;
            }
            framesAlive += framed.ParticleCount() > 0 ? 1 : 0;
        }
        EXPECT_GT(framesAlive, 40) << c.name;
    }
}

}  // namespace
}  // namespace mf
