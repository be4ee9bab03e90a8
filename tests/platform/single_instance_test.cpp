/*
 * Covers two ways to keep track of one live component: a static handle that components claim as
 * they are created, and a lookup that searches a scene and remembers its find. Both must stop
 * naming an instance once it is destroyed, so the tests destroy the holder, or its whole scene,
 * and then look at who can take its place.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <memory>

namespace mf {
namespace {

struct Manager : Component {
    static Handle<Manager> Active;
    bool won = false;
    // Runs within AddComponent, so won is settled by the time a test gets its reference.
    void OnCreated() override { won = RegisterActive(Active, this); }
};
Handle<Manager> Manager::Active;

TEST(SingleInstance, FirstToRegisterWinsUntilItIsDestroyed) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    Manager& first = a.AddComponent<Manager>();
    Manager& second = scene.CreateObject("b").AddComponent<Manager>();
    EXPECT_TRUE(first.won);
    EXPECT_FALSE(second.won);
    EXPECT_EQ(Manager::Active.Get(), &first);

    // Hidden is not gone: the field keeps its instance.
    a.SetActive(false);
    EXPECT_EQ(Manager::Active.Get(), &first);

    scene.Destroy(&a);
    EXPECT_EQ(Manager::Active.Get(), nullptr);  // reads empty at once, never dangles
    scene.Frame(0.02f);
    EXPECT_EQ(Manager::Active.Get(), nullptr);  // the second one does not step in by itself
    Manager& third = scene.CreateObject("c").AddComponent<Manager>();
    EXPECT_TRUE(third.won);
}

TEST(SingleInstance, LaterSceneRegistersItsOwn) {
    auto old = std::make_unique<Scene>();
    old->CreateObject("old").AddComponent<Manager>();
    // Deleting the scene must empty the static handle too, though nobody called Destroy on the
    // object.
    old.reset();
    EXPECT_FALSE(Manager::Active);
    Scene fresh;
    Manager& mine = fresh.CreateObject("new").AddComponent<Manager>();
    EXPECT_TRUE(mine.won);
    EXPECT_EQ(Manager::Active.Get(), &mine);
}

struct Master : Component {};

TEST(SingleInstance, FindActiveSearchesOnceAndAgainWhenItsInstanceIsGone) {
    Scene scene;
    // A miss must not be remembered: the same call has to find the component added below.
    EXPECT_EQ(FindActive<Master>(scene), nullptr);
    SceneObject& o = scene.CreateObject("master");
    Master& first = o.AddComponent<Master>();
    EXPECT_EQ(FindActive<Master>(scene), &first);
    Master& other = scene.CreateObject("other").AddComponent<Master>();
    EXPECT_EQ(FindActive<Master>(scene), &first);  // kept, not searched again
    scene.Destroy(&o);
    EXPECT_EQ(FindActive<Master>(scene), &other);

    Scene elsewhere;
    EXPECT_EQ(FindActive<Master>(elsewhere), nullptr);  // another scene's instance is not handed out
    // Asking in the other scene must not spoil the answer for this one.
    EXPECT_EQ(FindActive<Master>(scene), &other);
}

}  // namespace
}  // namespace mf
