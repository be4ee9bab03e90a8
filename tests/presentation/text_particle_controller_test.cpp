/*
 * Runs pooled reward texts through real frames and checks text particle, icon particle and pool
 * together. ShowReward takes a text, calls Init and books its return in one go, so a test only has
 * to advance frames afterwards. The icon's particle system sits on a child of the text and exists
 * only once a frame has run with a sprite in the text, which is why frames come before any reading
 * of it. The fixture is built anew for each test, so pool and clock start fresh.
 */
#include "presentation/text_particle_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/renderers.h"
#include "support/game_fixture.h"
#include "support/input_reward_text.h"

namespace mf::test {
namespace {

// How the farming routines show a reward: from the pool, Init, back to the pool after 1.25 s.
constexpr float kReturnDelay = 1.25f;

class RewardTextTest : public GameFixture {
protected:
    // The reference stays usable after the delay has passed: the pool deactivates the object and
    // keeps it for a later Take, which the reuse tests rely on.
    SceneObject& ShowReward(const BigAmount& amount, Vector3 at = {1, 0, 2}) {
        SceneObject& shown = world().Pool().Take(text.recipe, at, Quaternion::Identity());
        shown.GetComponent<TextParticleController>()->Init(amount);
        world().Pool().Return(shown, kReturnDelay);
        return shown;
    }
    static TextParticleController& Controller(SceneObject& o) { return *o.GetComponent<TextParticleController>(); }
    static ParticleSystem& MainSystem(SceneObject& o) { return *o.GetComponent<ParticleSystem>(); }
    // Searches the children only, so the text's own system on the root is not counted. An empty
    // result means no icon has been built.
    static std::vector<ParticleSystem*> IconSystems(SceneObject& o) {
        std::vector<ParticleSystem*> found;
        for (SceneObject* child : o.Children()) child->GetComponents(found);
        return found;
    }

    // One recipe per test: the pool counts idle objects by it, so repeated ShowReward calls draw
    // on the same stock.
    RewardTextTemplate text;
};

TEST_F(RewardTextTest, TextIsPlusTheCoinAndTheAmountInItsShortForm) {
    struct Case {
        BigAmount amount;
        const char* shown;
    };
    // Whole values such as 7 and 1b carry no decimals, others carry two. BigAmount(0.3, 1) is 0.3
    // thousand and comes out as 300.00, without a unit letter.
    const Case cases[] = {
        {1234, "+ <sprite=0> 1.23K"},  {7, "+ <sprite=0> 7"},
        {2.5e6, "+ <sprite=0> 2.50M"}, {BigAmount(0.3, 1), "+ <sprite=0> 300.00"},
        {1e18, "+ <sprite=0> 1b"},
    };
    // No frame runs between the cases, so no earlier text is back yet and each case is shown on an
    // object of its own.
    for (const Case& c : cases) {
        SceneObject& shown = ShowReward(c.amount);
        EXPECT_EQ(shown.GetComponent<TextLabel>()->Text(), c.shown);
    }
}

TEST_F(RewardTextTest, RisesFadingWithItsIconAndGoesBackToThePoolAfterItsDelay) {
    SceneObject& shown = ShowReward(1500);
    TextParticleController& controller = Controller(shown);
    const TextLabel& label = *shown.GetComponent<TextLabel>();
    EXPECT_EQ(MainSystem(shown).Renderer().mesh, label.GetMesh()) << "Init binds the text mesh";
    // The icon's system is built during the first frame. After the second, both systems hold a
    // live particle, which the loop below needs from its first pass.
    RunFrames(2);

    ASSERT_EQ(IconSystems(shown).size(), 1u);
    ParticleSystem& icon = *IconSystems(shown)[0];
    EXPECT_EQ(controller.childTextParticleSystem.Get(), &icon);
    EXPECT_EQ(icon.Renderer().renderMode, ParticleRenderMode::Mesh);
    EXPECT_EQ(icon.Renderer().mesh, label.SpriteSubMesh()->GetMesh());
    EXPECT_EQ(icon.Renderer().material, text.sprites->GetMaterial());
    EXPECT_FALSE(label.SpriteChild()->GetComponent<MeshRenderer>()->IsEnabled())
        << "the icon is seen only as a particle";
    // The icon's timing and motion are the text's.
    const ParticleSystem& model = MainSystem(shown);
    EXPECT_EQ(icon.main.duration, model.main.duration);
    EXPECT_EQ(icon.main.looping, model.main.looping);
    EXPECT_EQ(icon.main.startLifetime.max, model.main.startLifetime.max);
    EXPECT_EQ(icon.main.startSpeed.max, model.main.startSpeed.max);
    EXPECT_EQ(icon.Capacity(), model.Capacity()) << "as many icon slots as text particles, not the default pool";
    EXPECT_TRUE(icon.velocityLimit.enabled);
    EXPECT_EQ(icon.velocityLimit.limit, model.velocityLimit.limit);
    EXPECT_EQ(icon.velocityLimit.dampen, model.velocityLimit.dampen);
    EXPECT_TRUE(icon.colorOverLifetime.enabled);
    EXPECT_EQ(icon.emission.rateOverTime, 0);
    ASSERT_EQ(icon.emission.bursts.size(), 1u);
    EXPECT_EQ(icon.emission.bursts[0].minCount, 1);
    EXPECT_EQ(icon.emission.bursts[0].maxCount, 1);

    // Start values beyond anything a particle can reach, so the first pass meets every strict
    // comparison; alpha is at most 1.
    float lastTextY = -1e9f, lastIconY = -1e9f, lastAlpha = 2;
    int framesSeen = 0;
    // Stops at 1.1 s, short of the 1.2 s lifetime, because the body needs both particles alive.
    // From frame 2 that is roughly 64 passes.
    while (scene().Time().Time() < RewardTextTemplate::kLifetime - 0.1) {
        ASSERT_EQ(MainSystem(shown).ParticleCount(), 1);
        ASSERT_EQ(icon.ParticleCount(), 1) << "a single icon particle";
        const Particle& word = MainSystem(shown).Particles()[0];
        const float textY = MainSystem(shown).WorldPosition(word).y;
        const float iconY = icon.WorldPosition(icon.Particles()[0]).y;
        EXPECT_GT(textY, lastTextY);
        EXPECT_GT(iconY, lastIconY);
        const float textAlpha = MainSystem(shown).ParticleColor(word).a;
        EXPECT_LT(textAlpha, lastAlpha);
        // The sprite child appears after the text's first frame, so the icon is a frame younger.
        EXPECT_NEAR(icon.Particles()[0].age, word.age - kDt, 1e-5);
        // Not an equality: the icon is one frame younger, 1/72 of its lifetime, so it may be
        // slightly less faded than the text.
        EXPECT_GE(icon.ParticleColor(icon.Particles()[0]).a, textAlpha) << "the icon fades with the text";
        lastTextY = textY, lastIconY = iconY, lastAlpha = textAlpha;
        ++framesSeen;
        RunFrames(1);
    }
    EXPECT_GT(framesSeen, 30);
    EXPECT_GT(lastTextY, 1.0f) << "it rose";
    EXPECT_LT(lastAlpha, 0.2f) << "and faded";

    // The clock stands at about 1.1 s here. Another 0.2 s is 12 frames and passes the 1.25 s
    // return.
    EXPECT_TRUE(shown.ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(shown.ActiveInHierarchy()) << "back in the pool 1.25 s after it was shown";
    EXPECT_EQ(world().Pool().IdleCount(text.recipe), 1);
}

TEST_F(RewardTextTest, AReusedTextBuildsNoSecondIconSystemAndShowsTheNewAmount) {
    SceneObject& first = ShowReward(1234);
    RunSeconds(1.5f);
    ParticleSystem* icon = Controller(first).childTextParticleSystem.Get();
    ASSERT_NE(icon, nullptr);

    // The new place differs from the first in x, so the last check shows that the particle starts
    // from where the text is now.
    SceneObject& again = ShowReward(5e6, {-2, 0, 0});
    ASSERT_EQ(&again, &first) << "the pool hands the same text back";
    RunFrames(2);
    EXPECT_EQ(again.GetComponent<TextLabel>()->Text(), "+ <sprite=0> 5M");
    EXPECT_EQ(IconSystems(again).size(), 1u);
    // The same pointer as before the return: the icon system was kept, not removed and rebuilt.
    EXPECT_EQ(Controller(again).childTextParticleSystem.Get(), icon);
    EXPECT_EQ(MainSystem(again).ParticleCount(), 1) << "the text flies again";
    EXPECT_EQ(icon->ParticleCount(), 1) << "and so does its icon";
    EXPECT_NEAR(MainSystem(again).WorldPosition(MainSystem(again).Particles()[0]).x, -2, 1e-4);
}

TEST_F(RewardTextTest, TheIconsOwnQuadIsHiddenAgainWhenSomethingShowsIt) {
    SceneObject& shown = ShowReward(1500);
    RunFrames(2);
    MeshRenderer& quad = *shown.GetComponent<TextLabel>()->SpriteChild()->GetComponent<MeshRenderer>();
    ASSERT_FALSE(quad.IsEnabled());
    // Several rounds, because hiding the quad once when the icon is built would pass only the
    // check above.
    for (int i = 0; i < 3; ++i) {
        quad.SetEnabled(true);
        RunFrames(1);
        EXPECT_FALSE(quad.IsEnabled()) << "after frame " << i;
    }
}

TEST_F(RewardTextTest, AQuadShownWhileItsTextWaitsInThePoolIsHiddenOnItsNextTrip) {
    SceneObject& shown = ShowReward(1500);
    RunSeconds(1.5f);
    ASSERT_FALSE(shown.ActiveInHierarchy());
    MeshRenderer& quad = *shown.GetComponent<TextLabel>()->SpriteChild()->GetComponent<MeshRenderer>();
    quad.SetEnabled(true);
    RunFrames(2);
    // Being the same object matters, as quad belongs to it. Nothing is expected of the quad while
    // the text is idle, only after this trip's first frame.
    ASSERT_EQ(&ShowReward(2500), &shown);
    RunFrames(1);
    EXPECT_FALSE(quad.IsEnabled());
}

TEST_F(RewardTextTest, TheIconJoinsFromTheFrameTheSpriteChildIsMade) {
    // Taken directly instead of through ShowReward: Init must not run yet, and with no return
    // booked the text stays out for the whole test.
    SceneObject& shown = world().Pool().Take(text.recipe, {0, 0, 0}, Quaternion::Identity());
    shown.GetComponent<TextLabel>()->SetText("12");  // digits only: the label makes no sprite child
    RunFrames(3);
    EXPECT_EQ(shown.ChildCount(), 0u);
    EXPECT_FALSE(Controller(shown).childTextParticleSystem);

    // Init puts the sprite tag into the text, which gives the label a reason to make the child.
    Controller(shown).Init(12);
    RunFrames(1);
    EXPECT_EQ(shown.ChildCount(), 1u);
    EXPECT_TRUE(Controller(shown).childTextParticleSystem) << "built in the frame the child appeared";
}

}  // namespace
}  // namespace mf::test
