#include "animals/merge_manager.h"

#include "platform/single_instance.h"

namespace mf {

MergeManager::MergeManager() : func(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBack)) {}

void MergeManager::OnCreated() { RegisterActive(Active, this); }
void MergeManager::OnFirstFrame() {}
void MergeManager::OnEveryFrame() {}

MergeAnimal* MergeManager::SpawnAnimal(int, Tile*, Vector3, float) { return nullptr; }
void MergeManager::AddAnimal(MergeAnimal*) {}
void MergeManager::RemoveAnimal(MergeAnimal*) {}
void MergeManager::HighlighWithSameLevel(int) {}
void MergeManager::ResetMats() {}
bool MergeManager::HasLevel(int level) const {
    return level >= 0 && level < static_cast<int>(animalDatabase.size()) && animalDatabase[level];
}
void MergeManager::Load() {}
void MergeManager::Save() {}

}  // namespace mf
