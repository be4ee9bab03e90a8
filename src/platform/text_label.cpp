#include "platform/text_label.h"

#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_font.h"

namespace mf {

TextLabel::TextLabel()
    : font_(Font::Default()),
      mesh_(std::make_shared<Mesh>("text")),
      spriteMesh_(std::make_shared<Mesh>("text sprites")),
      material_(std::make_shared<Material>("text", Shader::kText)) {}

void TextLabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    MarkDirty();
}

void TextLabel::SetStyle(const TextStyle& style) {
    style_ = style;
    MarkDirty();
}

void TextLabel::SetFontSize(float size) {
    style_.fontSize = size;
    MarkDirty();
}

void TextLabel::SetColor(Color color) {
    style_.color = color;
    MarkDirty();
}

void TextLabel::SetAlignment(TextAlign align, TextVerticalAlign vertical) {
    style_.align = align;
    style_.verticalAlign = vertical;
    MarkDirty();
}

void TextLabel::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    // The new font's atlas is pointed at when the text is next laid out, as it is for the first.
    if (!font_) material_->texture = nullptr;
    MarkDirty();
}

void TextLabel::SetSpriteSet(std::shared_ptr<SpriteAtlas> sprites) {
    spriteSet_ = std::move(sprites);
    if (SceneObject* child = SpriteChild())
        if (auto* renderer = child->GetComponent<MeshRenderer>())
            renderer->SetSharedMaterial(spriteSet_ ? spriteSet_->GetMaterial() : nullptr);
    MarkDirty();
}

SceneObject* TextLabel::SpriteChild() const { return spriteChild_.Get(); }

TextSubMesh* TextLabel::SpriteSubMesh() const {
    SceneObject* child = SpriteChild();
    return child ? child->GetComponent<TextSubMesh>() : nullptr;
}

void TextLabel::ForceMeshUpdate() {
    if (dirty_) Rebuild();
}

void TextLabel::OnCreated() {
    MeshRenderer* renderer = Object().GetComponent<MeshRenderer>();
    if (!renderer) renderer = &Object().AddComponent<MeshRenderer>();
    if (!renderer->mesh) renderer->mesh = mesh_;
    if (renderer->SharedMaterials().empty()) renderer->SetSharedMaterial(material_);
    BringUpToDate();
}

void TextLabel::OnAfterFrame() {
    BringUpToDate();
    // A text that stays as it is (most labels, most frames) is not visited again until it changes.
    // A dirty one waiting in a scene nothing draws stays: it is built the frame the scene is drawn.
    if (!dirty_ && !spriteCheckDue_) SetAfterFrameIdle(true);
}

void TextLabel::BringUpToDate() {
    if (GetScene().IsDrawn()) {
        ForceMeshUpdate();
        return;
    }
    // Nothing draws the text, but others find its sprite child: it appears when it would on screen.
    if (!spriteCheckDue_) return;
    spriteCheckDue_ = false;
    if (font_ && HoldsInlineSprite(text_)) EnsureSpriteChild();
}

void TextLabel::Rebuild() {
    dirty_ = spriteCheckDue_ = false;
    if (!font_) {
        layout_.Clear();
        mesh_->Clear();
        spriteMesh_->Clear();
        return;
    }
    LayoutText(text_, *font_, style_, layout_, spriteSet_.get());
    // Asked for only now: the atlas is baked the first time a text is laid out, not when a label
    // is made in a run that never draws it.
    if (material_->texture != font_->Atlas()) material_->texture = font_->Atlas();
    BuildGlyphMesh(layout_, *mesh_);
    // The sprite child is made the first time a sprite shows up and kept from then on.
    if (!layout_.sprites.empty()) EnsureSpriteChild();
    if (spriteSet_)
        BuildSpriteMesh(layout_, *spriteSet_, *spriteMesh_);
    else
        spriteMesh_->Clear();
}

void TextLabel::EnsureSpriteChild() {
    if (spriteChild_ || IsDestroyed()) return;
    SceneObject& child = GetScene().CreateObject(kSpriteChildName, &Object());
    child.SetAsFirstSibling();  // the reward text finds its icon as its first child
    child.SetLayer(Object().Layer());
    child.AddComponent<TextSubMesh>(spriteMesh_);
    child.AddComponent<MeshRenderer>(spriteMesh_, spriteSet_ ? spriteSet_->GetMaterial() : nullptr);
    spriteChild_ = Handle<SceneObject>(&child);
}

}  // namespace mf
