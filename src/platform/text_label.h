#pragma once
// Text standing in the world: rich text (see text_layout.h) laid out with a font into a mesh of
// glyph quads in the object's x-y plane, readable from a camera looking along +z.
//
// Inline sprites ("<sprite=N>" of `spriteSet`) are drawn by a child object, created the first time
// the text holds a sprite and kept from then on: it carries a TextSubMesh with the sprite quads'
// mesh and a MeshRenderer drawing it with the sprite set's material. It is added after any children
// the label's object already has, so it is the first child when the text object has no others (as
// in the reward text template); SpriteChild() finds it either way.
//
// The label draws itself through a MeshRenderer on its own object (added when it is created if the
// object has none) whose mesh is `GetMesh()`. The mesh object stays the same for the label's whole
// life; its content is rebuilt after the frame's updates whenever the text or its style changed,
// or at once by ForceMeshUpdate(). In a scene nothing draws (Scene::IsDrawn), the text is not laid
// out at all: the mesh waits, dirty, and only the sprite child is made when it would be.
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/text_layout.h"

namespace mf {

class Font;
class MeshRenderer;
class SpriteAtlas;

// The sprite part of a label, on the label's sprite child.
class TextSubMesh : public Component {
public:
    explicit TextSubMesh(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

class TextLabel final : public Component {
public:
    static constexpr const char* kSpriteChildName = "TextSprites";

    TextLabel();

    const std::string& Text() const { return text_; }
    // Copied into the label's own string, whose room is reused: a text shown again and again (a
    // pooled reward text) costs no allocation once it has been as long.
    void SetText(std::string_view text);
    const TextStyle& Style() const { return style_; }
    void SetStyle(const TextStyle& style);
    void SetFontSize(float size);
    void SetColor(Color color);
    void SetAlignment(TextAlign align, TextVerticalAlign vertical = TextVerticalAlign::Middle);

    // Defaults to Font::Default(). The text material's texture is the font's atlas from the first
    // layout on, and follows a new font at the next one.
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    const std::shared_ptr<SpriteAtlas>& SpriteSet() const { return spriteSet_; }
    void SetSpriteSet(std::shared_ptr<SpriteAtlas> sprites);

    // The glyph mesh: one stable object, rebuilt in place.
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    // "Text" shader, the font atlas as texture.
    const MaterialRef& GetMaterial() const { return material_; }
    const TextLayout& Layout() const { return layout_; }
    // The sprite child, once the text has held a sprite.
    SceneObject* SpriteChild() const;
    TextSubMesh* SpriteSubMesh() const;

    bool IsDirty() const { return dirty_; }
    void ForceMeshUpdate();

protected:
    void OnCreated() override;
    void OnAfterFrame() override;

private:
    void BringUpToDate();
    void Rebuild();
    void EnsureSpriteChild();
    // The after-frame step leaves while there is nothing to build and comes back with the change.
    void MarkDirty() {
        dirty_ = spriteCheckDue_ = true;
        WakeAfterFrame();
    }

    std::string text_;
    TextStyle style_;
    std::shared_ptr<Font> font_;
    std::shared_ptr<SpriteAtlas> spriteSet_;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> spriteMesh_;
    MaterialRef material_;
    TextLayout layout_;
    Handle<SceneObject> spriteChild_;
    bool dirty_ = true;
    bool spriteCheckDue_ = true;  // the text changed since it was last looked at for a sprite
};

}  // namespace mf
