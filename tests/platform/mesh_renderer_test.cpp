/*
 * Checks what decides how an object is drawn: shader lookup by name, materials shared between
 * renderers, and the conditions under which a renderer draws at all. Renderers start out pointing
 * at one shared material, and asking for an own material swaps in a private copy that later reads
 * return. Each case builds its own scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/material.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/voxel_mesh.h"

namespace mf {
namespace {

TEST(Shader, FindsBuiltInLooksByExactNameWithStableIds) {
    const struct {
        const char* name;
        ShaderId expected;
    } cases[] = {
        {"Toon", Shader::kToon},     {"Outline", Shader::kOutline}, {"Unlit", Shader::kUnlit},
        {"Sprite", Shader::kSprite}, {"Text", Shader::kText},       {"Particle", Shader::kParticle},
        {"toon", ShaderId{}},        {"Outline ", ShaderId{}},      {"", ShaderId{}},
    };
    // Lookup is exact: a different case, a trailing space or an empty name gives an invalid id,
    // and only valid ids are turned back into names.
    for (const auto& c : cases) {
        EXPECT_EQ(Shader::Find(c.name), c.expected) << '"' << c.name << '"';
        EXPECT_EQ(Shader::Find(c.name), Shader::Find(c.name));
        if (c.expected.IsValid()) {
            EXPECT_EQ(Shader::Name(c.expected), c.name);
        }
    }
    EXPECT_FALSE(Shader::Find("Metal").IsValid());
    EXPECT_TRUE(Shader::Name(ShaderId{}).empty());
}

TEST(MeshRenderer, OwnMaterialLeavesTheSharedOneAlone) {
    Scene scene;
    const MaterialRef shared = MakeToonMaterial("animal", Color::Hex(0xF5C16C));
    const auto mesh = MakeCubeMesh(1, Color::White());
    auto& first = scene.CreateObject("cow 1").AddComponent<MeshRenderer>(mesh, shared);
    auto& second = scene.CreateObject("cow 2").AddComponent<MeshRenderer>(mesh, shared);

    // The first call copies the shared material into this renderer, so the shader change stays
    // with the first cow. Editing through the shared reference would change both.
    first.OwnMaterial().shader = Shader::Find("Outline");
    EXPECT_EQ(first.SharedMaterial()->shader, Shader::kOutline);
    EXPECT_EQ(second.SharedMaterial()->shader, Shader::kToon);
    EXPECT_EQ(shared->shader, Shader::kToon);
    EXPECT_EQ(first.SharedMaterial()->color, shared->color);
    // Asking again hands out the same copy, not a third material.
    EXPECT_EQ(&first.OwnMaterial(), first.SharedMaterial());

    // Writing a list back replaces the private copy.
    first.SetSharedMaterials({shared, MakeOutlineMaterial("rim", Color::White(), Color::Hex(0xFFE14D))});
    EXPECT_EQ(first.SharedMaterial(), shared.get());
    EXPECT_EQ(first.SharedMaterials().size(), 2u);
    // The list now holds the shared material again, so this call has to make a new copy before
    // handing out something to edit.
    EXPECT_NE(&first.OwnMaterial(), shared.get());
}

TEST(MeshRenderer, DrawsOnlyWhenEnabledActiveVisibleAndFilled) {
    Scene scene;
    SceneObject& object = scene.CreateObject("block");
    auto& renderer = object.AddComponent<MeshRenderer>(MakeCubeMesh(1, Color::White()), MakeToonMaterial("m"));
    EXPECT_TRUE(renderer.ShouldDraw());

    // Each condition is switched off alone and restored before the next, so every failure to draw
    // has a single cause.
    renderer.visible = false;
    EXPECT_FALSE(renderer.ShouldDraw());
    renderer.visible = true;

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.ShouldDraw());
    renderer.SetEnabled(true);

    object.SetActive(false);
    EXPECT_FALSE(renderer.ShouldDraw());
    object.SetActive(true);

    renderer.mesh = std::make_shared<Mesh>();
    EXPECT_FALSE(renderer.ShouldDraw()) << "an empty mesh draws nothing";
    renderer.mesh = MakeCubeMesh(1, Color::White());
    // The mesh is filled again first, so the empty material list alone stops the drawing.
    renderer.SetSharedMaterials({});
    EXPECT_FALSE(renderer.ShouldDraw()) << "no material, nothing to draw with";
}

TEST(SpriteRenderer, NeedsAKnownSpriteOfItsAtlas) {
    Scene scene;
    auto atlas = std::make_shared<SpriteAtlas>(64);
    const int coin = atlas->Add("coin", 16, 16, sprite_paint::Coin());
    auto& sprite = scene.CreateObject("price square").AddComponent<SpriteRenderer>();
    sprite.atlas = atlas;
    // The atlas holds a single sprite, so the next id is unknown to it.
    sprite.spriteId = coin + 1;
    EXPECT_FALSE(sprite.ShouldDraw());
    sprite.spriteId = coin;
    EXPECT_TRUE(sprite.ShouldDraw());
    // Full transparency stops drawing although atlas and id are still valid.
    sprite.color.a = 0;
    EXPECT_FALSE(sprite.ShouldDraw());
}

}  // namespace
}  // namespace mf
