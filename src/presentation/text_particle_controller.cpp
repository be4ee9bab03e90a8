#include "presentation/text_particle_controller.h"

#include <string_view>

#include "platform/renderers.h"
#include "platform/scene_object.h"

namespace mf {

void TextParticleController::Init(const BigAmount& displayAmount) {
    if (!textLabel || !textParticleSystem) return;
    // Put together on the stack: a reward text is shown many times a second on a busy farm.
    const AmountText amount = displayAmount.Text(kAmountFormat);
    constexpr std::string_view kPrefix = kTextPrefix;
    char text[kPrefix.size() + AmountText::kCapacity];
    kPrefix.copy(text, kPrefix.size());
    const size_t length = kPrefix.size() + amount.View().copy(text + kPrefix.size(), AmountText::kCapacity);
    textLabel->SetText(std::string_view(text, length));
    rendererSystem = &textParticleSystem->Renderer();
    rendererSystem->mesh = textLabel->GetMesh();
}

void TextParticleController::SetShown(bool shown) {
    shown_ = shown;
    if (ParticleSystem* text = textParticleSystem.Get()) text->Renderer().enabled = shown;
    if (ParticleSystem* icon = childTextParticleSystem.Get()) icon->Renderer().enabled = shown;
}

void TextParticleController::OnEnabled() {
    // The text is handed out again: its system and the icon's start over in this
    // same activation, so from now on the icon can show the text's particle.
    ParticleSystem* icon = childTextParticleSystem.Get();
    if (icon && !icon->IsMirroring()) icon->MirrorParticlesOf(textParticleSystem.Get());
}

void TextParticleController::OnAfterFrame() {
    const TextLabel* label = textLabel.Get();
    if (!label) return;
    const SceneObject& labelObject = label->Object();
    if (labelObject.ChildCount() == 0) return;  // looked for again until the label makes its sprite child
    SceneObject& spriteChild = *labelObject.Child(0);
    if (!childTextParticleSystem) BuildIconSystem(spriteChild);
    HideOwnRenderer(spriteChild);
}

void TextParticleController::BuildIconSystem(SceneObject& spriteChild) {
    ParticleSystem& icon = spriteChild.AddComponent<ParticleSystem>();
    icon.Stop(ParticleStopBehavior::StopEmittingAndClear);
    icon.renderer.renderMode = ParticleRenderMode::Mesh;
    icon.renderer.material = spriteMat;
    icon.renderer.enabled = shown_;
    CopyModelSettings(icon);

    // One icon particle per text: no stream, a single burst at the start.
    icon.emission.rateOverTime = 0;
    icon.emission.bursts.assign(1, ParticleBurst(0, 1, 1, 1));
    icon.shape.shapeType = ParticleShapeType::Mesh;
    icon.shape.rotation = Vector3(-90, 0, 0);

    childTextParticleSystem = Handle<ParticleSystem>(&icon);
    rendererChildSystem = &icon.Renderer();
    spriteSubMesh = Handle<TextSubMesh>(textLabel->SpriteSubMesh());
    if (spriteSubMesh) rendererChildSystem->mesh = spriteSubMesh->GetMesh();
    icon.Play();
}

void TextParticleController::CopyModelSettings(ParticleSystem& icon) const {
    if (!textParticleSystem) return;
    const ParticleSystem& model = *textParticleSystem;
    icon.main.maxParticles = model.main.maxParticles;  // an icon for each text particle, no more
    icon.main.duration = model.main.duration;
    icon.main.looping = model.main.looping;
    icon.main.startLifetime = model.main.startLifetime;
    icon.main.startSpeed = model.main.startSpeed;
    icon.velocityLimit.enabled = true;
    icon.velocityLimit.limit = model.velocityLimit.limit;
    icon.velocityLimit.dampen = model.velocityLimit.dampen;
    icon.colorOverLifetime.enabled = true;
    icon.colorOverLifetime.gradient = model.colorOverLifetime.gradient;
}

void TextParticleController::HideOwnRenderer(SceneObject& spriteChild) {
    // The icon is seen only as a particle, never as the label's own sprite quad. Components are
    // only ever appended, so the first renderer stays the first while it lives.
    MeshRenderer* own = spriteOwnRenderer_.Get();
    if (!own || &own->Object() != &spriteChild) {
        own = spriteChild.GetComponent<MeshRenderer>();
        spriteOwnRenderer_ = Handle<MeshRenderer>(own);
    }
    if (!own) return;
    if (own->IsEnabled()) own->SetEnabled(false);
    // Off until the renderer says it was turned on again or went: a reward text's many frames, and
    // its later trips through the pool, need no look at it.
    own->WakeWhenTurnedOn(*this);
    SetAfterFrameIdle(true);
}

}  // namespace mf
