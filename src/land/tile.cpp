/*
 * Sets up one tile and regrows its trees. On a tree tile, Init pairs each tree with its countdown
 * label and subscribes to OnTreeShreded; that event reaches SpawnNewTree, whose routine counts
 * down, shows the tree again and grows it to full size. The routine keeps handles and tests them
 * again after its waits, because a tree or label may be gone by then.
 */
#include "land/tile.h"

#include <cmath>
#include <cstdlib>

#include "land/unlockable_tile.h"
#include "platform/frame_time.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "trees/tree_stretch.h"

namespace mf {
namespace {
constexpr float kGrowInSeconds = 0.25f;
}  // namespace

Tile::Tile() : funcB(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBack)) {}

void Tile::Init() {
    std::vector<TreeStretch*> trees;
    Object().GetComponentsInChildren(trees);
    treeContainers.clear();
    for (TreeStretch* tree : trees) {
        SceneObject* holder = tree->Object().Parent();
        SceneObject* container = holder ? holder->Parent() : nullptr;
        // A tree without a container still gets an entry, an empty handle, so the list matches the
        // trees found index for index.
        treeContainers.push_back(container ? Handle<SceneObject>(container) : Handle<SceneObject>());
    }
    if (tileType == TileType::Tree) {
        for (const Handle<SceneObject>& handle : treeContainers) {
            SceneObject* container = handle.Get();
            TreeStretch* tree = container ? container->GetComponentInChildren<TreeStretch>() : nullptr;
            // The flag extends the search to inactive objects, which matters because
            // SpawnTreeRoutine switches the label's parent off after each countdown.
            TextLabel* text = container ? container->GetComponentInChildren<TextLabel>(true) : nullptr;
            if (tree) treeDictionaries.emplace_back(Handle<TreeStretch>(tree), Handle<TextLabel>(text));
        }
        for (const auto& entry : treeDictionaries)
            if (TreeStretch* tree = entry.first.Get()) tree->Init(this);
        OnTreeShreded.Add(this, &Tile::SpawnNewTree);
    }
    if (UnlockableTile* piece = OwningPiece()) piece->UpdateText();
}

void Tile::SpawnNewTree(TreeStretch* treeStretch) {
    if (treeStretch) StartRoutine(SpawnTreeRoutine(Handle<TreeStretch>(treeStretch)));
}

TextLabel* Tile::CountdownTextOf(const TreeStretch& tree) const {
    for (const auto& [candidate, text] : treeDictionaries)
        if (candidate.Get() == &tree) return text.Get();
    return nullptr;
}

std::string_view Tile::CountdownText(float remainingSeconds, char (&buffer)[8]) {
    // Whole milliseconds first, as the countdown's time span holds them; minutes are not shown.
    const long long milliseconds = std::llabs(std::llround(static_cast<double>(remainingSeconds) * 1000.0));
    // 12.345 s is 12345 ms, which gives 12 and 34 and reads "12:34"; 75 s reads "15:00".
    const int seconds = static_cast<int>((milliseconds / 1000) % 60);
    const int hundredths = static_cast<int>((milliseconds % 1000) / 10);
    // Written digit by digit: every growing tree shows a new one each frame.
    buffer[0] = static_cast<char>('0' + seconds / 10);
    buffer[1] = static_cast<char>('0' + seconds % 10);
    buffer[2] = ':';
    buffer[3] = static_cast<char>('0' + hundredths / 10);
    buffer[4] = static_cast<char>('0' + hundredths % 10);
    buffer[5] = '\0';
    // The view points into the caller's buffer, so it holds only until that buffer is written
    // again or goes away.
    return {buffer, 5};
}

Routine Tile::SpawnTreeRoutine(Handle<TreeStretch> tree) {
    TextLabel* text = tree ? CountdownTextOf(*tree) : nullptr;
    const Handle<TextLabel> countdown = text ? Handle<TextLabel>(text) : Handle<TextLabel>();
    SceneObject* display = text ? text->Object().Parent() : nullptr;
    const Handle<SceneObject> displayHandle = display ? Handle<SceneObject>(display) : Handle<SceneObject>();
    if (display) display->SetActive(true);
    const float respawnTime = tree ? tree->respawnTime : 0;
    char buffer[8];
    for (float timer = 0; timer < respawnTime;) {
        timer += Time().SmoothedDeltaTime();
        // Only a drawn scene shows the countdown, written again each frame; one that nobody draws
        // (where the scene never comes to be drawn) lets the timer run to its end without a step.
        if (TextLabel* label = countdown.Get(); label && GetScene().IsDrawn()) {
            // The timer has already moved on, so the last text may be for a time below zero: 5 s
            // with the timer at 5.01 reads "00:01".
            label->SetText(CountdownText(respawnTime - timer, buffer));
            co_await NextFrame{};
        } else {
            co_await AddUpFrameTimes{timer, respawnTime};
        }
    }
    // Done before the tree is tested, so a tree that has gone leaves no countdown on show.
    if (SceneObject* shown = displayHandle.Get()) shown->SetActive(false);
    if (TextLabel* label = countdown.Get()) label->SetText("");
    if (!tree) co_return;
    tree->Object().SetActive(true);
    // Has to be read before the scale is zeroed, or the growth would have zero as its goal.
    const Vector3 targetScale = tree->Object().LocalScale();
    tree->Object().SetLocalScale(Vector3::Zero());
    for (float t = 0; t < kGrowInSeconds; t += Time().SmoothedDeltaTime()) {
        if (!tree) co_return;
        // EaseOutBack runs past its end value, so the tree is briefly larger than targetScale; the
        // exact size is set after the loop.
        tree->Object().SetLocalScale(funcB(Vector3::Zero(), targetScale, t / kGrowInSeconds));
        co_await NextFrame{};
    }
    if (!tree) co_return;
    tree->Object().SetLocalScale(targetScale);
    tree->ShakeTree();
}

UnlockableTile* Tile::OwningPiece() const { return Object().GetComponentInParent<UnlockableTile>(); }

Bounds Tile::WorldGround() const {
    const Vector3 top = Object().Position();
    const Vector3 half = tileBounds.extents;
    Bounds ground;
    // The tile's position is the top of its ground, so the centre lies half a height lower: y = 2
    // with extents.y = 0.5 spans 1 to 2.
    ground.center = {top.x, top.y - half.y, top.z};
    ground.extents = half;
    return ground;
}

}  // namespace mf
