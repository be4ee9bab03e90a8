#pragma once
// The autoplayer's way through the first launch's tutorial: it does what the hand shows, where the
// hole is, with the scripted finger a person would use: a tap on the spawn button and on the box, a
// drag from the first animal to the second, a finger held on the land piece, a tree pulled up and
// carried to the shredder.
#include "platform/vector.h"

namespace mf {
class GameWorld;
class UiImage;
}  // namespace mf

namespace mf::app {

class TutorialFollower {
public:
    explicit TutorialFollower(GameWorld& world) : world_(world) {}

    enum class Lead {
        Off,      // no tutorial running: the autoplayer plays as it likes
        Waiting,  // the tutorial runs but shows nothing to do yet: only boxes may be opened
        Busy,     // a gesture of the tutorial is under way
    };
    // Call once per frame, before the frame runs, before the autoplayer's own moves.
    Lead Step();
    int MovesDone() const { return moves_; }

private:
    enum class Move { None, Tap, Drag, Hold, Pull, Carry };

    bool StartNextMove();
    void Press(Move move, Vector2 at);
    void ContinueMove();
    void ContinueDrag();
    void ContinuePull();
    void ContinueCarry();
    void Lift(Vector2 at);
    static bool IsShown(const UiImage* image);
    static Vector2 ScreenPosition(const UiImage& image);
    bool BoxIsReady() const;
    bool AnimalsAreReady() const;
    float ScreenHeight() const;

    GameWorld& world_;
    Move move_ = Move::None;
    int frame_ = 0;
    int idleFrames_ = 0;
    Vector2 from_, at_;
    int moves_ = 0;
};

}  // namespace mf::app
