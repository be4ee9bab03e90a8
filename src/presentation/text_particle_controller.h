#pragma once
// A floating reward text ("+ <icon> 1.23K") that moves like a particle: the text label builds the
// text as a mesh and a particle system draws its particle with that mesh, so the particle settings
// (lifetime, speed, velocity limit, colour over lifetime) animate the text. The inline icon is a
// separate mesh on the label's sprite child; it gets a twin particle system that copies the main
// one's timing, speed, limit and colours and emits a single particle drawn with the icon's mesh.
// The sprite child is made after the text's first frame, so on its first trip the icon starts a
// frame late and flies on its own; from then on it starts with its text each time the pool hands
// the text out, and shows the text's own particle instead of flying a copy of it.
#include "economy/big_amount.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/material.h"
#include "platform/particle_system.h"
#include "platform/text_label.h"

namespace mf {

class MeshRenderer;

class TextParticleController final : public Component {
public:
    static constexpr const char* kTextPrefix = "+ <sprite=0> ";
    static constexpr const char* kAmountFormat = "F2";

    // Editor-set.
    Handle<TextLabel> textLabel;
    Handle<ParticleSystem> textParticleSystem;
    MaterialRef spriteMat;  // the sprite set's material, for the icon particle

    // Filled at run time.
    Handle<TextSubMesh> spriteSubMesh;
    Handle<ParticleSystem> childTextParticleSystem;
    // Renderers of the two systems; valid while their systems (same object tree) live.
    ParticleRenderer* rendererSystem = nullptr;
    ParticleRenderer* rendererChildSystem = nullptr;

    void Init(const BigAmount& displayAmount);
    // Whether the text and its icon are drawn. Only the drawing changes: the particles run on, so
    // a hidden reward costs the game's clock and randomness exactly what a shown one does.
    void SetShown(bool shown);

protected:
    void OnEnabled() override;
    void OnAfterFrame() override;

private:
    void BuildIconSystem(SceneObject& spriteChild);
    void CopyModelSettings(ParticleSystem& icon) const;
    void HideOwnRenderer(SceneObject& spriteChild);

    Handle<MeshRenderer> spriteOwnRenderer_;  // found once per sprite child, not every frame
    bool shown_ = true;
};

}  // namespace mf
