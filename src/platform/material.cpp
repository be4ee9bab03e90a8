/*
 * Turns shader names into ids and back through one fixed table, and makes shared materials whose
 * blend mode the Material constructor derives from the shader.
 */
#include "platform/material.h"

#include <array>

namespace mf {

namespace {
// A name's position is its id, so the order must follow the constants in Shader: "Sprite" at index
// 3 matches kSprite.
constexpr std::array<std::string_view, Shader::kCount> kShaderNames = {"Toon",   "Outline", "Unlit",
                                                                       "Sprite", "Text",    "Particle"};
}

ShaderId Shader::Find(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kShaderNames[i] == name) return ShaderId{i};
    return ShaderId{};
}

std::string_view Shader::Name(ShaderId id) {
    // An unmatched Find leaves -1 in the id, which would index outside the table.
    if (id.value < 0 || id.value >= kCount) return {};
    return kShaderNames[id.value];
}

bool Shader::IsTransparent(ShaderId id) { return id == kSprite || id == kText || id == kParticle; }

MaterialRef MakeToonMaterial(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), Shader::kToon, color);
}

MaterialRef MakeOutlineMaterial(std::string name, Color color, Color outlineColor, float outlineWidth) {
    auto m = std::make_shared<Material>(std::move(name), Shader::kOutline, color);
    m->outlineColor = outlineColor;
    m->outlineWidth = outlineWidth;
    return m;
}

MaterialRef MakeUnlitMaterial(std::string name, Color color, std::shared_ptr<Texture> texture) {
    auto m = std::make_shared<Material>(std::move(name), Shader::kUnlit, color);
    m->texture = std::move(texture);
    return m;
}

}  // namespace mf
