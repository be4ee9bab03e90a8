/*
 * Paces a reveal with one routine that starts a separate pop routine per block, so pops overlap:
 * at 0.04 s apart and 0.25 s long, about six run at once.
 */
#include "presentation/chunk_reveal.h"

#include "platform/frame_time.h"
#include "platform/scene_object.h"
#include "presentation/chunk_sorter.h"

namespace mf {

ChunkReveal::ChunkReveal() : popEase(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBack)) {}

void ChunkReveal::RememberSizes() {
    // A matching count keeps the sizes already read; reading again mid-reveal would take
    // half-popped scales for the real ones.
    if (!sorter || sizes_.size() == sorter->childChunks.size()) return;
    sizes_.clear();
    for (const Handle<SceneObject>& chunk : sorter->childChunks)
        sizes_.push_back(chunk ? chunk->LocalScale() : Vector3::One());
}

void ChunkReveal::Reveal() {
    if (!sorter) return;
    RememberSizes();
    // This ends running pops too, as an old one would keep writing scales to a block that is
    // starting over.
    StopAllRoutines();
    sorter->Hide();
    revealRoutine_ = StartRoutine(RevealRoutine());
}

Routine ChunkReveal::RevealRoutine() {
    for (size_t i = 0; sorter && i < sorter->childChunks.size() && i < sizes_.size(); ++i) {
        if (const Handle<SceneObject> chunk = sorter->childChunks[i]) {
            chunk->SetLocalScale(Vector3::Zero());
            chunk->SetActive(true);
            StartRoutine(PopRoutine(chunk, sizes_[i]));
        }
        co_await WaitSeconds(secondsBetweenChunks);
    }
}

Routine ChunkReveal::PopRoutine(Handle<SceneObject> chunk, Vector3 size) {
    for (float t = 0; t < popSeconds; t += Time().SmoothedDeltaTime()) {
        if (!chunk) co_return;
        chunk->SetLocalScale(popEase(Vector3::Zero(), size, t / popSeconds));
        co_await NextFrame{};
    }
    // The loop stops short of a full ease, so the exact size is written here.
    if (chunk) chunk->SetLocalScale(size);
}

}  // namespace mf
