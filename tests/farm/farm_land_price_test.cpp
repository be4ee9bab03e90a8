// The price of a land piece on offer reads inside its dashed square, clear of the dashes, at every
// zoom the player can choose and for the widest price the game prints.
#include <algorithm>
#include <string>
#include <vector>

#include "farm/farm_icons.h"
#include "farm/farm_tuning.h"
#include "farm_fixture.h"
#include "platform/renderers.h"
#include "platform/text_label.h"

namespace mf::test {
namespace {

class FarmLandPriceTest : public FarmTest {
protected:
    UnlockableTile& PieceOnOffer() {
        for (UnlockableTile* piece : farm().land.pieces)
            if (piece->textCanvas && piece->textCanvas->ActiveInHierarchy()) return *piece;
        ADD_FAILURE() << "no land piece is on offer";
        return *farm().land.pieces.front();
    }

    // Every corner of the price's glyphs and its wood icon, on the screen.
    std::vector<Vector2> PriceOnScreen(TextLabel& label) {
        label.ForceMeshUpdate();
        std::vector<Vector2> points;
        auto add = [&](const SceneObject& object, const Mesh& mesh) {
            for (const Vector3& p : mesh.Positions())
                points.push_back(ScreenPointOf(object.LocalToWorld().MultiplyPoint3x4(p)));
        };
        add(label.Object(), *label.GetMesh());
        if (const TextSubMesh* icon = label.SpriteSubMesh()) add(icon->Object(), *icon->GetMesh());
        return points;
    }

    // The inner edge of the dashes, as the four screen corners of the square they ring.
    std::vector<Vector2> InsideTheDashes(const SpriteRenderer& square) {
        const Vector2 half = square.size * (0.5f * (1 - farm_icons::kPriceSquareRim));
        std::vector<Vector2> corners;
        for (const Vector2 c :
             {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{half.x, half.y}, Vector2{-half.x, half.y}})
            corners.push_back(ScreenPointOf(square.Object().LocalToWorld().MultiplyPoint3x4({c.x, c.y, 0})));
        return corners;
    }

    // How far `p` lies inside the convex quadrilateral (negative: outside), in pixels.
    static float DepthInside(const std::vector<Vector2>& quad, Vector2 p) {
        float depth = 1e9f;
        for (size_t i = 0; i < quad.size(); ++i) {
            const Vector2 a = quad[i], b = quad[(i + 1) % quad.size()];
            const Vector2 edge = b - a;
            const float cross = edge.x * (p.y - a.y) - edge.y * (p.x - a.x);
            depth = std::min(depth, cross / edge.Magnitude());
        }
        return depth;
    }
};

TEST_F(FarmLandPriceTest, ThePriceSitsInsideItsDashedSquareAtEveryZoom) {
    Build();
    RunFrames(2);
    UnlockableTile& piece = PieceOnOffer();
    TextLabel& label = *piece.tilecostText;
    const SpriteRenderer& square = *piece.squareSprite;
    const std::string shown = label.Text();
    Camera& camera = *farm().cameraRig.camera;
    for (const std::string& text : {shown, std::string("888.88K\n<sprite=0>")}) {
        label.SetText(text);
        for (const float zoom : {farm_tuning::kStartFieldOfView, 60.0f, 90.0f}) {
            SCOPED_TRACE(text + " at " + std::to_string(zoom) + " degrees");
            camera.fieldOfView = zoom;
            std::vector<Vector2> dashes = InsideTheDashes(square);
            // Wind the square counter-clockwise on the screen, whichever way the sprite faces.
            const Vector2 e0 = dashes[1] - dashes[0], e1 = dashes[2] - dashes[1];
            if (e0.x * e1.y - e0.y * e1.x < 0) std::reverse(dashes.begin(), dashes.end());
            const float side = (dashes[1] - dashes[0]).Magnitude();
            float closest = 1e9f;
            for (const Vector2 p : PriceOnScreen(label)) closest = std::min(closest, DepthInside(dashes, p));
            EXPECT_GT(closest, side * 0.06f) << "the price keeps a margin from the dashes (" << side << " px square)";
        }
    }
}

}  // namespace
}  // namespace mf::test
