/*
 * Drives a TextLabel through scene frames and checks the meshes it fills. A change marks the label
 * dirty, and the next frame or a direct ForceMeshUpdate lays the text out: characters go into the
 * label's own mesh, inline sprites into the mesh of a child object. Vertex counts, four to a quad,
 * tell what was built, and mesh versions tell whether a rebuild took place. Where the scene is not
 * drawn, layout waits until it is asked for, but the sprite child still appears.
 */
#include "platform/text_label.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_font.h"

namespace mf {
namespace {

// Gives each test a fresh scene with one label whose sprite 0 is the coin. The scene owns the
// object and the label, so the two raw pointers are good for as long as the scene keeps them.
class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
        // font.
        ASSERT_NE(Font::Default(), nullptr);
        sprites = std::make_shared<SpriteAtlas>(128);
        sprites->Add("coin", 32, 32, sprite_paint::Coin());
        object = &scene.CreateObject("reward text");
        label = &object->AddComponent<TextLabel>();
        label->SetSpriteSet(sprites);
    }

    // Counts by component rather than by name and leaves out destroyed children, so a second live
    // sub-mesh would show up whatever it is called.
    size_t SpriteChildren() const {
        size_t n = 0;
        for (SceneObject* child : object->Children())
            if (!child->IsDestroyed() && child->GetComponent<TextSubMesh>()) ++n;
        return n;
    }

    Scene scene;
    std::shared_ptr<SpriteAtlas> sprites;
    SceneObject* object = nullptr;
    TextLabel* label = nullptr;
};

TEST_F(TextLabelTest, DrawsItselfThroughAMeshRendererOnItsObject) {
    auto* renderer = object->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Both hold the same mesh object, so a rebuild in place reaches the renderer without assigning
    // it again.
    EXPECT_EQ(renderer->mesh, label->GetMesh());
    EXPECT_EQ(renderer->SharedMaterial(), label->GetMaterial().get());
    EXPECT_EQ(label->GetMaterial()->shader, Shader::kText);
    EXPECT_EQ(label->GetMaterial()->texture, Font::Default()->Atlas());
}

TEST_F(TextLabelTest, RebuildsAfterTheFrameInTheSameMeshObject) {
    // The address is kept to prove that the rebuild refills this mesh instead of swapping in
    // another one.
    const Mesh* mesh = label->GetMesh().get();
    label->SetText("12.50");
    EXPECT_TRUE(label->IsDirty());
    EXPECT_EQ(mesh->VertexCount(), 0u);
    scene.Frame(0.02f);
    EXPECT_FALSE(label->IsDirty());
    EXPECT_EQ(label->GetMesh().get(), mesh);
    // "12.50" has five characters that draw, the point included, which makes 20 vertices.
    EXPECT_EQ(mesh->VertexCount(), 5u * 4);

    const uint64_t version = mesh->Version();
    scene.Frame(0.02f);
    EXPECT_EQ(mesh->Version(), version) << "an unchanged text is not rebuilt";

    label->SetText("7");
    // Builds at once, with no frame in between.
    label->ForceMeshUpdate();
    EXPECT_EQ(mesh->VertexCount(), 4u);
    EXPECT_GT(mesh->Version(), version);
}

TEST_F(TextLabelTest, ALabelAtRestIsRebuiltAfterTheFrameOfAnyChange) {
    struct Change {
        const char* what;
        void (*apply)(TextLabel&);
    };
    // The changes pile up on one label in this order. The font entry sets the font already in use
    // and must still cause a rebuild.
    const Change changes[] = {
        {"text", [](TextLabel& l) { l.SetText("34.5"); }},
        {"size", [](TextLabel& l) { l.SetFontSize(l.Style().fontSize * 2); }},
        {"colour", [](TextLabel& l) { l.SetColor(Color::Hex(0x336699)); }},
        {"alignment", [](TextLabel& l) { l.SetAlignment(TextAlign::Right); }},
        {"style", [](TextLabel& l) { l.SetStyle(TextStyle{}); }},
        {"font", [](TextLabel& l) { l.SetFont(Font::Default()); }},
    };
    label->SetText("12");
    for (const Change& change : changes) {
        // A few idle frames first, so that the change has to wake a label with nothing left to do.
        for (int rest = 0; rest < 3; ++rest) scene.Frame(0.02f);
        const uint64_t before = label->GetMesh()->Version();
        change.apply(*label);
        scene.Frame(0.02f);
        EXPECT_FALSE(label->IsDirty()) << change.what;
        EXPECT_GT(label->GetMesh()->Version(), before) << change.what;
    }
    // Changed while its object is hidden: built in the first frame it is shown again.
    object->SetActive(false);
    label->SetText("56");
    scene.Frame(0.02f);
    object->SetActive(true);
    scene.Frame(0.02f);
    EXPECT_FALSE(label->IsDirty());
}

TEST_F(TextLabelTest, FirstSpriteCreatesOneChildThatIsKept) {
    label->SetText("12");
    scene.Frame(0.02f);
    EXPECT_EQ(label->SpriteChild(), nullptr) << "no sprite yet, no child";
    EXPECT_EQ(object->ChildCount(), 0u);

    label->SetText("+ <sprite=0> 12.00");
    scene.Frame(0.02f);
    SceneObject* child = label->SpriteChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(object->Child(0), child);
    EXPECT_EQ(child->Name(), TextLabel::kSpriteChildName);
    TextSubMesh* sub = child->GetComponent<TextSubMesh>();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetMesh()->VertexCount(), 4u);
    auto* childRenderer = child->GetComponent<MeshRenderer>();
    ASSERT_NE(childRenderer, nullptr);
    EXPECT_EQ(childRenderer->mesh, sub->GetMesh());
    // Characters sample the font atlas and icons the sprite atlas, so the icons need a renderer
    // with a material of their own.
    EXPECT_EQ(childRenderer->SharedMaterial(), sprites->GetMaterial().get());
    // The glyph mesh holds only the characters; the icon lives in the child's mesh.
    EXPECT_EQ(label->GetMesh()->VertexCount(), 6u * 4);  // "+12.00"

    // Reused with other amounts (as from the pool): still one child, same sub-mesh object.
    const Mesh* subMesh = sub->GetMesh().get();
    // The text without an icon has to come last: the check after the loop reads the mesh it leaves
    // behind.
    for (const char* text : {"+ <sprite=0> 1.00K", "+ <sprite=0><sprite=0> 3", "no icon"}) {
        label->SetText(text);
        scene.Frame(0.02f);
        EXPECT_EQ(SpriteChildren(), 1u) << text;
        EXPECT_EQ(label->SpriteSubMesh()->GetMesh().get(), subMesh);
    }
    EXPECT_EQ(subMesh->VertexCount(), 0u) << "a text without sprites leaves the child's mesh empty";
}

TEST_F(TextLabelTest, InAnUndrawnSceneTheTextWaitsButItsSpriteChildAppearsAsOnScreen) {
    scene.SetDrawn(false);
    label->SetText("12");
    scene.Frame(0.02f);
    EXPECT_EQ(label->GetMesh()->VertexCount(), 0u) << "nothing draws it, so it is not laid out";
    EXPECT_TRUE(label->IsDirty());
    EXPECT_EQ(label->SpriteChild(), nullptr);

    label->SetText("+ <sprite=0> 3");
    scene.Frame(0.02f);
    ASSERT_NE(label->SpriteChild(), nullptr) << "others look the child up whether or not it is drawn";
    EXPECT_EQ(object->Child(0), label->SpriteChild());
    // The child exists for those who look it up, but its mesh waits for the layout just as the
    // label's does.
    EXPECT_EQ(label->SpriteSubMesh()->GetMesh()->VertexCount(), 0u);
    label->SetText("+ <sprite=0> 4");
    scene.Frame(0.02f);
    EXPECT_EQ(SpriteChildren(), 1u);

    // Asked for, or once the scene is drawn, the text is built from what it holds now.
    label->ForceMeshUpdate();
    EXPECT_EQ(label->GetMaterial()->texture, Font::Default()->Atlas());
    EXPECT_EQ(label->GetMesh()->VertexCount(), 2u * 4);  // "+4"
    EXPECT_EQ(label->SpriteSubMesh()->GetMesh()->VertexCount(), 4u);
    scene.SetDrawn(true);
    label->SetText("56");
    scene.Frame(0.02f);
    EXPECT_FALSE(label->IsDirty());
    EXPECT_EQ(label->GetMesh()->VertexCount(), 2u * 4);
}

TEST_F(TextLabelTest, ALabelMadeInAnUndrawnSceneGetsTheAtlasWhenFirstLaidOut) {
    // Needs a scene of its own, because the fixture's label was created while its scene was drawn.
    Scene undrawn;
    undrawn.SetDrawn(false);
    auto& late = undrawn.CreateObject("score").AddComponent<TextLabel>();
    late.SetText("42");
    undrawn.Frame(0.02f);
    late.ForceMeshUpdate();
    EXPECT_EQ(late.GetMaterial()->texture, Font::Default()->Atlas());
    EXPECT_EQ(late.GetMesh()->VertexCount(), 2u * 4);
}

TEST_F(TextLabelTest, CentredTextStaysCentredOnTheObject) {
    label->SetText("+ <sprite=0> 99.99M");
    label->ForceMeshUpdate();
    const Bounds glyphs = label->GetMesh()->GetBounds();
    const Bounds icon = label->SpriteSubMesh()->GetMesh()->GetBounds();
    // Characters and icon sit in two meshes, so the extent of the whole text is the union of both
    // bounds. Centred on the origin, its edges cancel out: -3 and 3, say, add up to 0.
    const float left = std::fmin(glyphs.Min().x, icon.Min().x), right = std::fmax(glyphs.Max().x, icon.Max().x);
    EXPECT_NEAR(left + right, 0, 0.1f);
    EXPECT_LT(icon.Max().x, glyphs.Max().x) << "the icon sits before the amount";
}

}  // namespace
}  // namespace mf
