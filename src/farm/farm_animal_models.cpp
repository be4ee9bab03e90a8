/*
 * Builds each merge level's animal as a mesh of coloured boxes. A level number picks an entry in a
 * fixed table, whose function sculpts the animal into a VoxelMeshBuilder through the small Sculpt
 * helper; the builder is then shaded and turned into a mesh. The sculptors share one space: the
 * ground is y = 0, the face looks along +z, and x = 0 is the middle that paired parts mirror
 * across. Details are thin boxes set slightly proud of the surface beneath, so resizing a body or
 * head means moving the details on it too.
 */
#include "farm/farm_animal_models.h"

#include <array>
#include <string>

#include "platform/quaternion.h"

namespace mf::farm_models {
namespace {

constexpr Color kBlack = Color::Hex(0x26221F);
constexpr Color kWhite = Color::Hex(0xFFFFFF);

// A few words for sculpting: boxes, boxes mirrored across the animal's middle, and the usual parts.
class Sculpt {
public:
    // Only a reference to the builder is kept, so it must outlive the Sculpt.
    explicit Sculpt(VoxelMeshBuilder& builder) : b_(builder) {}

    void Box(Vector3 centre, Vector3 size, Color color) { b_.AddBox(centre, size, color); }
    void Turned(Vector3 centre, Vector3 size, Color color, Vector3 eulerDegrees) {
        b_.AddBox(VoxelBox{centre, size, color, Quaternion::Euler(eulerDegrees)});
    }
    // The same box on both sides: `centre.x` is the distance from the middle.
    void Pair(Vector3 centre, Vector3 size, Color color) {
        // The distance should not be zero, or the two boxes would coincide and be drawn twice in
        // the same place.
        Box(centre, size, color);
        Box({-centre.x, centre.y, centre.z}, size, color);
    }
    void TurnedPair(Vector3 centre, Vector3 size, Color color, Vector3 eulerDegrees) {
        Turned(centre, size, color, eulerDegrees);
        // Mirroring across x = 0 reverses turns about y and z but leaves a turn about x alone. A
        // wing raised by 32 degrees about z on one side gets -32 on the other, while horns tilted
        // about x lean the same way on both sides.
        Turned({-centre.x, centre.y, centre.z}, size, color, {eulerDegrees.x, -eulerDegrees.y, -eulerDegrees.z});
    }
    // Four legs standing on the ground, with hooves or paws of another colour at their feet.
    void Legs(float halfWidth, float front, float back, Vector2 size, float height, Color leg, Color foot) {
        // The lowest fifth is foot and the rest is leg. For a height of 0.2 the foot fills 0 to
        // 0.04 and the leg 0.04 to 0.2, so they meet without overlap; the foot is 8 percent wider
        // so that it shows as a hoof.
        const float footHeight = height * 0.2f;
        for (const float z : {front, back}) {
            Pair({halfWidth, footHeight + (height - footHeight) * 0.5f, z}, {size.x, height - footHeight, size.y}, leg);
            Pair({halfWidth, footHeight * 0.5f, z}, {size.x * 1.08f, footHeight, size.y * 1.08f}, foot);
        }
    }
    // Big dark eyes with a white glint, on a face that looks along +z.
    void FrontEyes(float x, float y, float faceZ, float size) {
        // `faceZ` is the front surface of the head. The eye runs from 0.003 behind it to 0.027 in
        // front, so it is rooted in the face without sharing its plane. The glint reaches 0.033,
        // which puts it 0.006 ahead of the eye.
        Pair({x, y, faceZ + 0.012f}, {size, size * 1.15f, 0.03f}, kBlack);
        // Being a mirrored pair, the glints sit towards the outer edge of each eye, not both on
        // the same side.
        Pair({x + size * 0.22f, y + size * 0.25f, faceZ + 0.028f}, {size * 0.32f, size * 0.32f, 0.01f}, kWhite);
    }
    // Eyes on the sides of a head (birds, horses), looking outwards.
    void SideEyes(float faceX, float y, float z, float size) {
        // `faceX` is half the head's width. The horse's head is 0.28 wide, so it passes 0.14 and
        // each eye stands 0.027 out from the cheek.
        Pair({faceX + 0.012f, y, z}, {0.03f, size * 1.15f, size}, kBlack);
    }

private:
    VoxelMeshBuilder& b_;
};

// Stands on two legs, so it places its own shanks and feet instead of calling Legs. The shanks
// reach 0.14 and the body starts at 0.13, and that small overlap hides the joint.
void Chick(Sculpt& s) {
    const Color yellow = Color::Hex(0xFFD93D), wing = Color::Hex(0xF5BE1C), orange = Color::Hex(0xFF8F1F);
    s.Pair({0.12f, 0.07f, 0.02f}, {0.07f, 0.14f, 0.07f}, orange);
    s.Pair({0.12f, 0.02f, 0.08f}, {0.12f, 0.04f, 0.17f}, orange);
    s.Box({0, 0.38f, 0}, {0.62f, 0.5f, 0.64f}, yellow);
    s.Box({0, 0.8f, 0.06f}, {0.48f, 0.38f, 0.46f}, yellow);
    s.Box({0, 1.03f, 0.04f}, {0.06f, 0.1f, 0.16f}, wing);
    s.Pair({0.34f, 0.38f, -0.02f}, {0.08f, 0.26f, 0.34f}, wing);
    s.Box({0, 0.75f, 0.34f}, {0.18f, 0.1f, 0.14f}, orange);
    // The face plane is the head's centre plus half its depth: 0.06 + 0.23 = 0.29. Moving or
    // deepening the head means changing this number as well.
    s.FrontEyes(0.13f, 0.86f, 0.29f, 0.085f);
    s.Pair({0.2f, 0.74f, 0.295f}, {0.07f, 0.05f, 0.02f}, Color::Hex(0xFF9AA2));
}

void Rabbit(Sculpt& s) {
    const Color fur = Color::Hex(0xB993E6), belly = Color::Hex(0xFFFFFF), pink = Color::Hex(0xFF9EBB);
    s.Pair({0.15f, 0.05f, -0.1f}, {0.16f, 0.1f, 0.32f}, fur);
    s.Pair({0.11f, 0.07f, 0.22f}, {0.1f, 0.14f, 0.1f}, belly);
    s.Box({0, 0.32f, -0.04f}, {0.5f, 0.44f, 0.62f}, fur);
    s.Box({0, 0.28f, 0.27f}, {0.32f, 0.3f, 0.04f}, belly);
    s.Box({0, 0.66f, 0.2f}, {0.44f, 0.38f, 0.4f}, fur);
    s.Pair({0.1f, 1.07f, 0.14f}, {0.12f, 0.46f, 0.09f}, fur);
    // The pink lining is a thin slab whose front lies at 0.20, against 0.185 for the ear, so it
    // shows from the front only.
    s.Pair({0.1f, 1.05f, 0.19f}, {0.06f, 0.34f, 0.02f}, pink);
    s.FrontEyes(0.12f, 0.71f, 0.4f, 0.08f);
    s.Box({0, 0.6f, 0.41f}, {0.09f, 0.06f, 0.03f}, pink);
    s.Box({0, 0.55f, 0.405f}, {0.2f, 0.07f, 0.02f}, belly);
    s.Box({0, 0.4f, -0.4f}, {0.2f, 0.2f, 0.14f}, belly);
}

void Duck(Sculpt& s) {
    const Color body = Color::Hex(0xEADCBD), chest = Color::Hex(0xA2552F), head = Color::Hex(0x1FA35C);
    const Color bill = Color::Hex(0xFFB400), wing = Color::Hex(0xB9A98A), tail = Color::Hex(0x3B3B3B);
    s.Pair({0.13f, 0.03f, 0.06f}, {0.15f, 0.06f, 0.2f}, bill);
    s.Pair({0.13f, 0.11f, 0}, {0.06f, 0.12f, 0.06f}, bill);
    s.Box({0, 0.35f, -0.04f}, {0.56f, 0.36f, 0.8f}, body);
    s.Box({0, 0.35f, 0.37f}, {0.48f, 0.3f, 0.06f}, chest);
    s.Pair({0.3f, 0.39f, -0.08f}, {0.06f, 0.24f, 0.5f}, wing);
    s.Box({0, 0.52f, -0.47f}, {0.24f, 0.14f, 0.16f}, tail);
    // The white collar spans 0.53 to 0.59, bridging the top of the body at 0.53 and the bottom of
    // the neck at 0.58. Changing the height of either one would open a gap or bury the collar.
    s.Box({0, 0.56f, 0.27f}, {0.27f, 0.06f, 0.25f}, Color::Hex(0xFFFFFF));
    s.Box({0, 0.66f, 0.27f}, {0.24f, 0.16f, 0.22f}, head);
    s.Box({0, 0.84f, 0.29f}, {0.34f, 0.3f, 0.36f}, head);
    s.Box({0, 0.78f, 0.53f}, {0.22f, 0.08f, 0.16f}, bill);
    s.FrontEyes(0.1f, 0.9f, 0.47f, 0.07f);
}

void Pig(Sculpt& s) {
    const Color pink = Color::Hex(0xFFA3B8), dark = Color::Hex(0xF0708F), hoof = Color::Hex(0x8C4A5A);
    s.Legs(0.2f, 0.3f, -0.3f, {0.16f, 0.16f}, 0.2f, pink, hoof);
    s.Box({0, 0.44f, 0}, {0.66f, 0.5f, 0.88f}, pink);
    s.Box({0, 0.52f, 0.52f}, {0.54f, 0.46f, 0.3f}, pink);
    s.Box({0, 0.46f, 0.7f}, {0.28f, 0.2f, 0.08f}, dark);
    s.Pair({0.06f, 0.46f, 0.745f}, {0.05f, 0.08f, 0.02f}, Color::Hex(0x8C3B55));
    s.Pair({0.19f, 0.8f, 0.5f}, {0.15f, 0.1f, 0.15f}, dark);
    s.FrontEyes(0.15f, 0.63f, 0.67f, 0.08f);
    s.Box({0, 0.6f, -0.47f}, {0.06f, 0.12f, 0.06f}, dark);
    // A single box set off centre gives the tail its curl, so it must not become a Pair.
    s.Box({0.04f, 0.68f, -0.49f}, {0.1f, 0.04f, 0.04f}, dark);
}

void Sheep(Sculpt& s) {
    const Color wool = Color::Hex(0xFFFFFF), curl = Color::Hex(0xECECF2), face = Color::Hex(0x2E2A2A);
    s.Legs(0.2f, 0.28f, -0.28f, {0.12f, 0.12f}, 0.22f, face, face);
    s.Box({0, 0.47f, 0}, {0.74f, 0.5f, 0.86f}, wool);
    s.Box({0, 0.74f, 0}, {0.58f, 0.12f, 0.7f}, curl);
    s.Pair({0.39f, 0.47f, 0}, {0.06f, 0.36f, 0.7f}, curl);
    s.Box({0, 0.47f, -0.45f}, {0.58f, 0.38f, 0.06f}, curl);
    s.Box({0, 0.6f, 0.5f}, {0.34f, 0.36f, 0.3f}, face);
    s.Box({0, 0.82f, 0.48f}, {0.4f, 0.12f, 0.32f}, wool);
    s.Pair({0.24f, 0.66f, 0.46f}, {0.15f, 0.07f, 0.1f}, face);
    // The shared eyes are nearly black and would be lost on this dark face, so the sheep has its
    // own: a white patch with a smaller black pupil standing 0.006 in front of it.
    s.Pair({0.09f, 0.66f, 0.662f}, {0.08f, 0.08f, 0.02f}, kWhite);
    s.Pair({0.1f, 0.655f, 0.673f}, {0.04f, 0.05f, 0.01f}, kBlack);
}

void Goat(Sculpt& s) {
    const Color coat = Color::Hex(0xD9934F), cream = Color::Hex(0xF6E7C8), horn = Color::Hex(0x7B7672);
    s.Legs(0.18f, 0.28f, -0.28f, {0.12f, 0.12f}, 0.32f, coat, Color::Hex(0x4A3B30));
    s.Box({0, 0.52f, 0}, {0.54f, 0.4f, 0.82f}, coat);
    s.Box({0, 0.35f, 0}, {0.4f, 0.06f, 0.6f}, cream);
    s.Box({0, 0.74f, 0.36f}, {0.24f, 0.26f, 0.2f}, coat);
    s.Box({0, 0.88f, 0.5f}, {0.32f, 0.28f, 0.34f}, coat);
    s.Box({0, 0.82f, 0.69f}, {0.22f, 0.16f, 0.06f}, cream);
    s.Box({0, 0.68f, 0.64f}, {0.08f, 0.14f, 0.06f}, cream);
    // A tilt about x is not reversed by the mirroring, so both horns lean the same way.
    s.TurnedPair({0.1f, 1.1f, 0.42f}, {0.07f, 0.22f, 0.07f}, horn, {-30, 0, 0});
    s.Pair({0.22f, 0.92f, 0.46f}, {0.14f, 0.06f, 0.1f}, coat);
    s.FrontEyes(0.1f, 0.95f, 0.665f, 0.07f);
    s.Box({0, 0.68f, -0.43f}, {0.08f, 0.12f, 0.06f}, cream);
}

void Cow(Sculpt& s) {
    // A black cow with white patches: the sheep below it is the white one.
    const Color hide = Color::Hex(0x33302E), spot = Color::Hex(0xFAFAF5), muzzle = Color::Hex(0xF4A6B7);
    s.Legs(0.24f, 0.34f, -0.34f, {0.16f, 0.16f}, 0.32f, hide, Color::Hex(0x9A8F88));
    s.Box({0, 0.6f, 0}, {0.74f, 0.5f, 1.04f}, hide);
    // The patches are single boxes so that the hide looks irregular. This one is mostly buried:
    // the body's side is at 0.37 and the box ends at 0.38, leaving only the outer 0.01 visible as
    // a patch.
    s.Box({0.2f, 0.68f, 0.12f}, {0.36f, 0.3f, 0.38f}, spot);
    s.Box({-0.19f, 0.62f, -0.24f}, {0.38f, 0.32f, 0.34f}, spot);
    // This one sits on the back, from 0.85, the top of the body, up to 0.87.
    s.Box({0.08f, 0.86f, -0.16f}, {0.3f, 0.02f, 0.3f}, spot);
    s.Box({0, 0.8f, 0.64f}, {0.46f, 0.42f, 0.34f}, hide);
    // The patch covers one side of the face only, so one eye lies on white and the other on dark
    // hide, where the glint helps it to be seen.
    s.Box({-0.1f, 0.9f, 0.805f}, {0.16f, 0.2f, 0.02f}, spot);
    s.Box({0, 0.68f, 0.83f}, {0.36f, 0.2f, 0.06f}, muzzle);
    s.Pair({0.08f, 0.68f, 0.865f}, {0.05f, 0.07f, 0.02f}, Color::Hex(0xB5546B));
    s.Pair({0.2f, 1.06f, 0.6f}, {0.06f, 0.12f, 0.06f}, Color::Hex(0xEDE0C8));
    s.Pair({0.3f, 0.92f, 0.6f}, {0.14f, 0.08f, 0.1f}, spot);
    s.FrontEyes(0.13f, 0.88f, 0.81f, 0.08f);
    s.Box({0, 0.66f, -0.53f}, {0.06f, 0.3f, 0.04f}, hide);
    s.Box({0, 0.5f, -0.53f}, {0.08f, 0.08f, 0.05f}, spot);
}

void Horse(Sculpt& s) {
    // Dark chestnut with white socks, so it reads apart from the orange goat at a glance.
    const Color coat = Color::Hex(0x6B3519), mane = Color::Hex(0x1E120C), muzzle = Color::Hex(0x4E2612);
    s.Legs(0.19f, 0.36f, -0.36f, {0.14f, 0.14f}, 0.44f, coat, kWhite);
    s.Box({0, 0.66f, 0}, {0.56f, 0.44f, 1.0f}, coat);
    s.Box({0, 0.96f, 0.44f}, {0.26f, 0.44f, 0.26f}, coat);
    s.Box({0, 1.14f, 0.62f}, {0.28f, 0.26f, 0.42f}, coat);
    s.Box({0, 1.08f, 0.86f}, {0.24f, 0.2f, 0.08f}, muzzle);
    s.Box({0, 1.2f, 0.835f}, {0.08f, 0.12f, 0.02f}, kWhite);
    // Narrower than the neck but set further back, the mane stands 0.04 behind it and rises 0.1
    // above the head.
    s.Box({0, 1.1f, 0.34f}, {0.08f, 0.54f, 0.14f}, mane);
    s.Box({0, 1.29f, 0.72f}, {0.1f, 0.06f, 0.12f}, mane);
    s.Pair({0.09f, 1.31f, 0.5f}, {0.06f, 0.1f, 0.06f}, coat);
    s.SideEyes(0.14f, 1.18f, 0.7f, 0.07f);
    s.Box({0, 0.62f, -0.56f}, {0.1f, 0.42f, 0.1f}, mane);
}

void Llama(Sculpt& s) {
    const Color wool = Color::Hex(0xF3E2C0), snout = Color::Hex(0xD8C29A);
    const Color red = Color::Hex(0xE63946), blue = Color::Hex(0x1D7BE0), yellow = Color::Hex(0xFFD23F);
    s.Legs(0.16f, 0.3f, -0.3f, {0.12f, 0.12f}, 0.42f, wool, Color::Hex(0x6B5A45));
    s.Box({0, 0.62f, 0}, {0.5f, 0.4f, 0.84f}, wool);
    s.Box({0, 0.84f, 0}, {0.54f, 0.04f, 0.44f}, red);
    s.Pair({0.265f, 0.74f, 0}, {0.02f, 0.2f, 0.44f}, red);
    // The layers on each flank step outwards: the red cloth ends at 0.275 and the stripes at
    // 0.285. At equal depth their faces would share a plane and flicker.
    s.Pair({0.275f, 0.7f, 0}, {0.02f, 0.05f, 0.44f}, yellow);
    s.Pair({0.275f, 0.78f, 0}, {0.02f, 0.03f, 0.44f}, blue);
    s.Box({0, 1.04f, 0.32f}, {0.22f, 0.6f, 0.22f}, wool);
    s.Box({0, 1.4f, 0.38f}, {0.26f, 0.24f, 0.3f}, wool);
    s.Box({0, 1.34f, 0.56f}, {0.18f, 0.14f, 0.08f}, snout);
    s.Pair({0.08f, 1.6f, 0.32f}, {0.06f, 0.16f, 0.06f}, wool);
    // The tassels are slightly wider than the ears they cap and overlap them by 0.005, so they
    // wrap the tips.
    s.Pair({0.08f, 1.7f, 0.32f}, {0.07f, 0.05f, 0.07f}, blue);
    s.FrontEyes(0.08f, 1.45f, 0.53f, 0.06f);
    s.Box({0, 0.76f, -0.45f}, {0.12f, 0.16f, 0.08f}, wool);
}

void Giraffe(Sculpt& s) {
    const Color coat = Color::Hex(0xF6C445), patch = Color::Hex(0xB5651D), snout = Color::Hex(0xE3A93A);
    s.Legs(0.16f, 0.3f, -0.3f, {0.12f, 0.12f}, 0.64f, coat, Color::Hex(0x5A3A1A));
    s.Box({0, 0.83f, 0}, {0.46f, 0.38f, 0.78f}, coat);
    // Patches on the body and neck use different offsets because each follows its own half width:
    // 0.23 for the body, 0.1 for the neck.
    s.Pair({0.235f, 0.86f, 0.15f}, {0.02f, 0.16f, 0.18f}, patch);
    s.Pair({0.235f, 0.8f, -0.18f}, {0.02f, 0.14f, 0.16f}, patch);
    s.Box({0.06f, 1.025f, -0.05f}, {0.16f, 0.01f, 0.18f}, patch);
    s.Box({0, 1.34f, 0.3f}, {0.2f, 0.82f, 0.2f}, coat);
    s.Pair({0.105f, 1.22f, 0.3f}, {0.01f, 0.12f, 0.1f}, patch);
    s.Pair({0.105f, 1.5f, 0.28f}, {0.01f, 0.1f, 0.1f}, patch);
    s.Box({0, 1.8f, 0.42f}, {0.22f, 0.2f, 0.34f}, coat);
    s.Box({0, 1.76f, 0.6f}, {0.16f, 0.12f, 0.06f}, snout);
    s.Pair({0.06f, 1.96f, 0.36f}, {0.05f, 0.12f, 0.05f}, patch);
    s.Pair({0.15f, 1.86f, 0.34f}, {0.1f, 0.05f, 0.06f}, coat);
    s.FrontEyes(0.06f, 1.84f, 0.59f, 0.05f);
    s.Box({0, 0.8f, -0.41f}, {0.04f, 0.3f, 0.04f}, patch);
}

void Elephant(Sculpt& s) {
    const Color hide = Color::Hex(0x8DA2B8), ear = Color::Hex(0x7188A1), tusk = Color::Hex(0xFFFBEA);
    s.Legs(0.24f, 0.32f, -0.32f, {0.24f, 0.24f}, 0.38f, hide, Color::Hex(0x5E7189));
    s.Box({0, 0.68f, -0.04f}, {0.78f, 0.66f, 1.0f}, hide);
    s.Box({0, 0.88f, 0.56f}, {0.6f, 0.56f, 0.32f}, hide);
    s.Pair({0.42f, 0.9f, 0.5f}, {0.1f, 0.52f, 0.4f}, ear);
    // The pink lining stands 0.01 outside the ear, whose outer face is at 0.47, so it is seen from
    // the side.
    s.Pair({0.47f, 0.9f, 0.52f}, {0.02f, 0.34f, 0.26f}, Color::Hex(0xE7A9BA));
    s.Box({0, 0.64f, 0.78f}, {0.16f, 0.3f, 0.14f}, hide);
    // The lower part of the trunk is set 0.06 further forward and overlaps the upper part from
    // 0.49 to 0.53, which suggests a curl without a turned box.
    s.Box({0, 0.44f, 0.84f}, {0.14f, 0.18f, 0.14f}, hide);
    s.Pair({0.16f, 0.62f, 0.78f}, {0.06f, 0.06f, 0.18f}, tusk);
    s.FrontEyes(0.18f, 0.98f, 0.72f, 0.08f);
    s.Box({0, 0.8f, -0.56f}, {0.05f, 0.28f, 0.05f}, hide);
}

void Unicorn(Sculpt& s) {
    const Color coat = Color::Hex(0xF7F0FF), gold = Color::Hex(0xFFC93C);
    const std::array<Color, 4> rainbow{Color::Hex(0xFF5FA2), Color::Hex(0xA66CFF), Color::Hex(0x4FC3F7),
                                       Color::Hex(0x6EDC5F)};
    // The legs, body, neck, head, muzzle and ears use the same positions and sizes as the horse's,
    // so a change of proportions there has to be repeated here to keep the two alike.
    s.Legs(0.19f, 0.36f, -0.36f, {0.14f, 0.14f}, 0.44f, coat, gold);
    s.Box({0, 0.66f, 0}, {0.56f, 0.44f, 1.0f}, coat);
    s.Box({0, 0.96f, 0.44f}, {0.26f, 0.44f, 0.26f}, coat);
    s.Box({0, 1.14f, 0.62f}, {0.28f, 0.26f, 0.42f}, coat);
    s.Box({0, 1.08f, 0.86f}, {0.24f, 0.2f, 0.08f}, Color::Hex(0xF2C9E0));
    // One pass builds both mane and tail. Mane blocks are 0.14 tall and 0.13 apart, at 0.86, 0.99,
    // 1.12 and 1.25, so neighbours overlap by 0.01; tail blocks are 0.11 tall and 0.1 apart for
    // the same reason. The tail takes the colours in reverse, so pink is lowest in the mane and
    // highest in the tail. The count must match the size of the colour array.
    for (int i = 0; i < 4; ++i) {
        const float y = 0.86f + 0.13f * static_cast<float>(i);
        s.Box({0, y, 0.33f - 0.01f * static_cast<float>(i)}, {0.1f, 0.14f, 0.14f}, rainbow[static_cast<size_t>(i)]);
        s.Box({0, 0.48f + 0.1f * static_cast<float>(i), -0.56f}, {0.12f, 0.11f, 0.12f},
              rainbow[static_cast<size_t>(3 - i)]);
    }
    s.Turned({0, 1.4f, 0.76f}, {0.09f, 0.36f, 0.09f}, gold, {35, 0, 0});
    // The tip follows the horn's lean: it is 0.16 higher and 0.10 further forward than the horn's
    // centre, about 32 degrees from upright against a turn of 35. Changing the angle means moving
    // the tip too.
    s.Turned({0, 1.56f, 0.86f}, {0.05f, 0.1f, 0.05f}, Color::Hex(0xFFF3B0), {35, 0, 0});
    s.Pair({0.09f, 1.31f, 0.5f}, {0.06f, 0.1f, 0.06f}, coat);
    s.FrontEyes(0.09f, 1.2f, 0.83f, 0.065f);
    s.Pair({0.15f, 1.12f, 0.835f}, {0.05f, 0.04f, 0.01f}, Color::Hex(0xFF9EBB));
}

void Dragon(Sculpt& s) {
    const Color scales = Color::Hex(0x35B36B), belly = Color::Hex(0xFFD166), wing = Color::Hex(0xF0643C);
    const Color horn = Color::Hex(0xFFF1D0);
    s.Legs(0.24f, 0.3f, -0.3f, {0.2f, 0.2f}, 0.32f, scales, Color::Hex(0x1F7A48));
    s.Box({0, 0.58f, 0}, {0.64f, 0.5f, 0.9f}, scales);
    s.Box({0, 0.54f, 0.46f}, {0.46f, 0.38f, 0.04f}, belly);
    s.Box({0, 0.88f, 0.46f}, {0.3f, 0.4f, 0.28f}, scales);
    s.Box({0, 1.12f, 0.62f}, {0.4f, 0.32f, 0.44f}, scales);
    s.Box({0, 1.06f, 0.88f}, {0.3f, 0.2f, 0.12f}, scales);
    s.Pair({0.07f, 1.1f, 0.945f}, {0.05f, 0.05f, 0.02f}, Color::Hex(0x1F7A48));
    s.TurnedPair({0.12f, 1.34f, 0.48f}, {0.06f, 0.18f, 0.06f}, horn, {-25, 0, 0});
    // Gold eyes with a narrow dark slit replace the shared round ones. The slit's front is at
    // 0.862 and the gold's at 0.855, so the slit stays visible.
    s.Pair({0.14f, 1.2f, 0.845f}, {0.09f, 0.08f, 0.02f}, belly);
    s.Pair({0.15f, 1.2f, 0.857f}, {0.035f, 0.07f, 0.01f}, kBlack);
    // Each wing is two flat panels, the outer one steeper. The inner panel's far end is near
    // (0.51, 1.05) and the outer panel begins near (0.515, 1.08), so they read as one bent wing;
    // turning or moving one alone would pull them apart.
    s.TurnedPair({0.4f, 0.98f, -0.05f}, {0.26f, 0.04f, 0.44f}, wing, {0, 0, 32});
    s.TurnedPair({0.56f, 1.13f, -0.1f}, {0.14f, 0.04f, 0.32f}, wing, {0, 0, 50});
    // Four ridge plates run along the back at z = 0.22, 0.02, -0.18 and -0.38. Each starts at
    // 0.82, just below the top of the body at 0.83, so none floats.
    for (int i = 0; i < 4; ++i) s.Box({0, 0.87f, 0.22f - 0.2f * static_cast<float>(i)}, {0.06f, 0.1f, 0.1f}, belly);
    s.Box({0, 0.52f, -0.56f}, {0.22f, 0.2f, 0.3f}, scales);
    s.Box({0, 0.44f, -0.78f}, {0.14f, 0.14f, 0.2f}, scales);
    s.Box({0, 0.44f, -0.92f}, {0.18f, 0.04f, 0.12f}, belly);
}

// A name and a plain function pointer, which lets the table be a compile-time constant. The names
// view string literals, so they stay valid for the whole run.
struct AnimalEntry {
    std::string_view name;
    void (*sculpt)(Sculpt&);
};

// Index = merge level. New levels go at the end: a saved roster keeps its levels by number.
constexpr std::array<AnimalEntry, 13> kCatalogue{{
    {"Chick", Chick},
    {"Rabbit", Rabbit},
    {"Duck", Duck},
    {"Pig", Pig},
    {"Sheep", Sheep},
    {"Goat", Goat},
    {"Cow", Cow},
    {"Horse", Horse},
    {"Llama", Llama},
    {"Giraffe", Giraffe},
    {"Elephant", Elephant},
    {"Unicorn", Unicorn},
    {"Dragon", Dragon},
}};

// The bounds check that AnimalName and AnimalVoxels make before indexing. With 13 entries, levels
// 0 to 12 pass, while -1 and 13 do not.
bool InCatalogue(int level) { return level >= 0 && level < static_cast<int>(kCatalogue.size()); }

}  // namespace

// Taken from the table itself, so adding an animal there raises the count with no second number to
// update.
int AnimalLevelCount() { return static_cast<int>(kCatalogue.size()); }

std::string_view AnimalName(int level) { return InCatalogue(level) ? kCatalogue[static_cast<size_t>(level)].name : ""; }

// A level outside the catalogue returns a builder with no boxes in it. Otherwise the sculptor
// writes through a Sculpt into this local builder, and shading is set once all the boxes are in.
VoxelMeshBuilder AnimalVoxels(int level) {
    VoxelMeshBuilder builder;
    if (!InCatalogue(level)) return builder;
    Sculpt sculpt(builder);
    kCatalogue[static_cast<size_t>(level)].sculpt(sculpt);
    // A touch of darkening on the sides and undersides keeps the blocks apart where the toon
    // bands fall flat.
    builder.SetFaceShading(0.04f, 0.18f);
    return builder;
}

// Nothing is kept here: each call sculpts the animal again, so a caller that needs the mesh often
// should hold on to the shared pointer. The mesh carries the animal's name, which is empty for a
// level outside the catalogue.
std::shared_ptr<Mesh> AnimalMesh(int level) { return AnimalVoxels(level).BuildShared(std::string(AnimalName(level))); }

}  // namespace mf::farm_models
