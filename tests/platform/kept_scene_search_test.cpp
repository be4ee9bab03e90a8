// A kept scene search must list what a fresh search of the whole scene lists, in the same order,
// after every kind of change a game makes between two searches.
#include "platform/kept_scene_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"
#include "platform/scene.h"

namespace mf {
namespace {

class Sought final : public Component {};
class Other final : public Component {};

class KeptSceneSearchTest : public ::testing::Test {
protected:
    KeptSceneSearchTest() {
        for (int i = 0; i < 40; ++i) AddObject();
    }
    SceneObject* Pick() {
        if (objects.empty()) return nullptr;
        return objects[static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())))];
    }
    void AddObject() {
        SceneObject* parent = rng.Range(0, 4) == 0 ? nullptr : Pick();
        SceneObject& o = scene.CreateObject("object", parent);
        if (rng.Range(0, 3) == 0) o.AddComponent<Sought>();
        if (rng.Range(0, 3) == 0) o.AddComponent<Other>();
        objects.push_back(&o);
    }
    void Change() {
        SceneObject* o = Pick();
        switch (rng.Range(0, 8)) {
            case 0:
                AddObject();
                break;
            case 1:
                if (o) o->SetActive(!o->ActiveSelf());
                break;
            case 2:
                if (o) o->AddComponent<Sought>();
                break;
            case 3:
                if (SceneObject* to = rng.Range(0, 3) == 0 ? nullptr : Pick();
                    o && to != o && !(to && to->IsChildOf(o)))
                    o->SetParent(to);
                break;
            case 4:
                if (o) o->SetSiblingIndex(rng.Range(0, 2) == 0 ? 0 : 1000);
                break;
            case 5:
            case 6:
                if (o) {
                    scene.Destroy(o);
                    std::erase_if(objects, [](const SceneObject* n) { return n->IsDestroyed(); });
                    // Freed now or left destroyed for a search first; built anew, maybe where it was.
                    if (rng.Range(0, 2) == 0) scene.Frame(0.02f);
                    if (rng.Range(0, 2) == 0) AddObject();
                }
                break;
            case 7:
                break;  // nothing changed since the last search
        }
    }

    Scene scene;
    Random rng{20261224};
    std::vector<SceneObject*> objects;
    KeptSceneSearch<Sought> search;
};

TEST_F(KeptSceneSearchTest, ListsWhatAFreshSearchListsAfterEveryKindOfChange) {
    size_t found = 0;
    for (int step = 0; step < 600; ++step) {
        Change();
        std::vector<Sought*> expected;
        scene.FindAll(expected);
        found += expected.size();
        ASSERT_EQ(search.Find(scene), expected) << "step " << step;
    }
    EXPECT_GT(found, 600u) << "enough is found for a wrong list to show";
}

}  // namespace
}  // namespace mf
