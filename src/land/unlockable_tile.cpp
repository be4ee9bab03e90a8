#include "land/unlockable_tile.h"

#include <algorithm>

#include "economy/saved_state_reader.h"
#include "land/tile.h"
#include "platform/collider.h"
#include "platform/renderers.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"

namespace mf {

UnlockableTile::UnlockableTile()
    : funcBump(MathU::GetVector3EasingFunction(MathU::Ease::EaseInOutBack)),
      scaleFunc(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBack)),
      func(MathU::GetFloatEasingFunction(MathU::Ease::EaseOutSine)) {}

void UnlockableTile::OnCreated() {
    if (const ObjectIdentity* identity = FindIdentity(Object())) Uid = identity->guid;
    Load();
}

std::string UnlockableTile::KeyFor(const char* suffix) const { return save_keys::LandPieceKey(Uid.ToString(), suffix); }

void UnlockableTile::Load() {
    SavedStateReader saved(Log());
    isUnlocked = saved.TextFlag(KeyFor(IS_UNLOCKED_SUFFIX));
    curGiven = saved.Amount(KeyFor(CURRENT_GIVEN_SUFFIX), 0);
    lastBuildIndex = saved.Int(KeyFor(LAST_BUILD_INDEX_SUFFIX), 0, SavedRange::NotNegative());
}

int UnlockableTile::BlockCount() const { return rootObject ? static_cast<int>(rootObject->ChildCount()) : 0; }

Tile* UnlockableTile::PieceTile() const { return Object().GetComponentInChildren<Tile>(true); }

void UnlockableTile::HideOffer() {
    if (squareSprite) squareSprite->SetEnabled(false);
    if (textCanvas) textCanvas->SetActive(false);
    if (interactionCollider) interactionCollider->SetEnabled(false);
}

void UnlockableTile::Init() {
    startScale = Object().LocalScale();
    if (isUnlocked) {
        HideOffer();
        for (const Handle<SceneObject>& decoration : toDisableOnUnlock)
            if (decoration) decoration->SetActive(false);
        if (Tile* tile = PieceTile()) {
            tile->Object().SetActive(true);
            tile->isUnlocked = true;
            tile->Init();
        }
    } else if (rootObject) {
        const int placed = std::min(lastBuildIndex, BlockCount());
        for (int i = 0; i < placed; ++i) rootObject->Child(static_cast<size_t>(i))->SetActive(true);
    }
    totalTiles = BlockCount();
    // The scene gives every piece at least one block.
    singleTileCost = BigAmount((tileCost / static_cast<double>(totalTiles)).ToDouble());
    UpdateText();
}

void UnlockableTile::UpdateText() {
    BigAmount remaining(BigAmount(tileCost - curGiven).ToDouble());
    if (remaining.ToDouble() <= 0) remaining = BigAmount::Zero();
    if (tilecostText) tilecostText->SetText(remaining.ToString("F2") + "\n<sprite=0>");
}

}  // namespace mf
