#pragma once
// How a surface looks: a shader chosen by name, a main colour, an optional texture (or a sprite of
// the sprite atlas), and the outline the "Outline" shader draws around the silhouette.
//
// Shaders are named looks the renderer knows how to draw. `Shader::Find` returns a stable id for a
// name: the built-in ones below always have the same ids, names the renderer does not know come
// back invalid, and the renderer draws a material with an invalid shader with "Toon".
#include <memory>
#include <string>
#include <string_view>

#include "platform/vector.h"

namespace mf {

class Texture;

struct ShaderId {
    int value = -1;
    constexpr bool IsValid() const { return value >= 0; }
    constexpr bool operator==(const ShaderId&) const = default;
};

class Shader {
public:
    // Built-in looks, by the names materials use:
    //   "Toon"     lit with two or three flat bands, the farm's default for meshes
    //   "Outline"  the toon look plus a solid silhouette rim (merge candidates, a plucked tree)
    //   "Unlit"    vertex colour × main colour × texture, no lighting
    //   "Sprite"   unlit, alpha-blended, texture from the sprite atlas
    //   "Text"     unlit, alpha-blended; texture alpha is glyph coverage
    //   "Particle" unlit, alpha-blended, vertex colour carries the particle's colour
    static constexpr ShaderId kToon{0};
    static constexpr ShaderId kOutline{1};
    static constexpr ShaderId kUnlit{2};
    static constexpr ShaderId kSprite{3};
    static constexpr ShaderId kText{4};
    static constexpr ShaderId kParticle{5};
    static constexpr int kCount = 6;

    // Exact, case-sensitive name match.
    static ShaderId Find(std::string_view name);
    // The name of a built-in id; empty for an invalid one.
    static std::string_view Name(ShaderId id);
    // Whether the shader blends with what is behind it (drawn after opaque geometry, back to front).
    static bool IsTransparent(ShaderId id);
};

enum class BlendMode : uint8_t { Opaque, AlphaBlend, Additive };

struct Material {
    std::string name = "material";
    ShaderId shader = Shader::kToon;
    Color color = Color::White();
    // Optional. With a sprite atlas texture, `spriteId` picks the region (−1 = the whole texture).
    std::shared_ptr<Texture> texture;
    int spriteId = -1;
    Color outlineColor = Color::Hex(0xFFFFFF);
    float outlineWidth = 0.025f;  // world units
    // Where lit bands fall dark; the toon look keeps shadows coloured, not black.
    Color shadowColor = Color::Hex(0x7A86B8);
    BlendMode blend = BlendMode::Opaque;
    // Drawn over whatever stands between it and the eye: a label that must never be cut by models.
    bool overModels = false;
    // Text only: a rim of this colour round every glyph, so the text reads over light and dark
    // ground alike (alpha 0 = none), `textOutlineTexels` wide in the font's atlas.
    Color textOutline{0, 0, 0, 0};
    float textOutlineTexels = 2.5f;

    Material() = default;
    Material(std::string name_, ShaderId shader_, Color color_ = Color::White())
        : name(std::move(name_)), shader(shader_), color(color_) {
        blend = Shader::IsTransparent(shader_) ? BlendMode::AlphaBlend : BlendMode::Opaque;
    }
    // Sets the shader and the blend mode that goes with it.
    void SetShader(ShaderId id) {
        shader = id;
        blend = Shader::IsTransparent(id) ? BlendMode::AlphaBlend : BlendMode::Opaque;
    }
};

using MaterialRef = std::shared_ptr<Material>;

// Shorthands for the common materials.
MaterialRef MakeToonMaterial(std::string name, Color color = Color::White());
MaterialRef MakeOutlineMaterial(std::string name, Color color, Color outlineColor, float outlineWidth = 0.025f);
MaterialRef MakeUnlitMaterial(std::string name, Color color = Color::White(),
                              std::shared_ptr<Texture> texture = nullptr);

}  // namespace mf
