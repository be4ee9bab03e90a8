#pragma once
// A simple player for demos, smoke runs and benchmarks. It plays only through the doors a person
// has: it presses the spawn button's action, and it taps boxes, drags animals and pulls trees into
// the shredder with scripted fingers at the points where the camera shows them. It taps the
// new-animal showcase away, holds a finger on the land piece on offer once it has the wood, and
// buys animals in the shop through its buttons when it has the coins and the room.
#include <vector>

#include "app/touch_aim.h"
#include "app/tutorial_follower.h"
#include "platform/handle.h"
#include "platform/kept_scene_search.h"
#include "platform/vector.h"

namespace mf {
class AnimalBoxContainer;
class Collider;
class GameWorld;
class SceneObject;
class TreeStretch;
class ShopList;
}  // namespace mf

namespace mf::app {

// How a model player plays: the designers' stand-ins for the people who will play the farm.
struct PlayerStyle {
    const char* name;
    // The pause between one gesture and the next.
    int framesBetweenGestures;
    // How long a box stands on the ground before the player gets round to opening it.
    int framesBeforeOpeningBox;
    // How long the player can afford the land piece on offer before they get round to buying it.
    int framesBeforeBuyingLand;
};
// Plays as well as the game allows: a gesture every third of a second, every box opened at once.
PlayerStyle KeenPlayer();
// Looks in every few seconds and lets boxes stand a while before opening them.
PlayerStyle CasualPlayer();

class Autoplayer {
public:
    explicit Autoplayer(GameWorld& world, PlayerStyle style = KeenPlayer())
        : world_(world), style_(style), tutorial_(world) {}
    // Call once per frame, before the frame runs.
    void Step();

    int TapsDone() const { return taps_; }
    int DragsDone() const { return drags_; }
    int TreesShredded() const { return trees_; }
    int TutorialMovesDone() const { return tutorial_.MovesDone(); }
    int LandHoldsDone() const { return landHolds_; }
    int ShopTapsDone() const { return shopTaps_; }

private:
    // Tap: a box. UiTap: a HUD button. Drag: an animal onto its partner. Swipe: a list scrolled.
    // Hold: a finger kept on the land piece on offer. TreePull: a tree pulled and carried.
    enum class Gesture { None, Tap, UiTap, Drag, Swipe, Hold, TreePull };
    // Land and shop, in their own file (autoplayer_land_shop.cpp).
    bool CloseTheShowcase();
    bool StartHoldOnLand();
    // A swipe across open ground that brings a point of the farm towards the middle of the view.
    bool PanTowards(Vector3 target);
    // Whether the land on offer has been affordable long enough for this player to buy it.
    bool WaitedToBuyLand(bool affordable);
    void ContinueHold();
    // The shop's panel, if the farm has one.
    ShopList* Shop() const;
    // Opens the shop when something is worth buying.
    bool StartShopping();
    // With the shop open: buys the best row (scrolling to it), or closes the shop.
    bool ContinueShopping();
    bool TapButton(const SceneObject& button);
    bool StartTapOnBox();
    // Whether the player has let a landed box stand long enough to open it.
    bool WaitedFor(AnimalBoxContainer& box);
    bool StartMergeDrag();
    // TouchPointOn for the roster's animal at `index`, answered once per search.
    bool TouchPointOnAnimal(size_t index, const SceneObject& animal, Vector2& screen);
    // A tree that can be pulled and that a finger can reach: pulled to the top, carried to the
    // shredder and let go there (autoplayer_trees.cpp).
    bool StartTreePull();
    void ContinueTreePull();
    bool ShredderDropPoint(Vector2& screen) const;
    // Puts the finger down at fromPixel_; ContinueGesture takes it from there.
    void Begin(Gesture gesture);
    void PressSpawnButton();
    void ContinueGesture();
    bool ScreenPointOf(Vector3 world, Vector2& screen) const;
    // A point on the screen where a touch reaches `target` itself, not something standing in
    // front of it.
    bool TouchPointOn(const SceneObject& target, Vector2& screen) const;

    GameWorld& world_;
    PlayerStyle style_;
    long frame_ = 0;
    struct SeenBox {
        Handle<AnimalBoxContainer> box;
        long landedFrame;
    };
    std::vector<SeenBox> seenBoxes_;
    // What the merge search found for each animal of the roster; kept to reuse its room.
    struct TouchAnswer {
        enum State { Unasked, Missed, Found } state = Unasked;
        Vector2 point;
    };
    std::vector<TouchAnswer> touchAnswers_;
    long affordableSince_ = -1;
    // While the first launch's tutorial runs it leads; the autoplayer only opens boxes meanwhile.
    TutorialFollower tutorial_;
    Gesture gesture_ = Gesture::None;
    int gestureFrame_ = 0;
    Handle<SceneObject> to_;
    Vector2 fromPixel_, toPixel_;
    int idleFrames_ = 0;
    int taps_ = 0, drags_ = 0, trees_ = 0;
    Handle<TreeStretch> tree_;
    int pluckedFrame_ = -1;
    int landHolds_ = 0, shopTaps_ = 0;
    Handle<SceneObject> heldPiece_;
    // The farm builds one shop list for its whole life; searching the scene for it every frame was
    // a tenth of a headless run.
    mutable Handle<ShopList> shop_;
    // What last stood in front of a touch aimed at something: tried first the next time.
    mutable Handle<Collider> blocker_;
    mutable AimScreen aims_;
    // The farm is looked over for boxes and trees at every pause between gestures.
    KeptSceneSearch<AnimalBoxContainer> boxSearch_;
    KeptSceneSearch<TreeStretch> treeSearch_;
};

}  // namespace mf::app
