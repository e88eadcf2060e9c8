/*
 * Furnishes the parts of the hall beyond the car display: track tables, coin, workshop and trophy
 * cabinet. The four public builders each make an area marker, hang props and signs under it, and
 * store camera viewpoints in the menu; two of them also hand over the coin and the trophies.
 * Viewpoints for tracks and championships are appended in the order of the data lists, so the menu
 * can use one index for an entry and its cameras. Props use points local to the area, hence the
 * many subtractions of kWorkshop and kCabinet, while signs and markers use world points.
 */
#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include "content/menus/display_car.h"
#include "content/menus/menu_data.h"
#include "content/menus/showroom_parts.h"
#include "content/race/team_assets.h"
#include "content/tracks/oval_path.h"
#include "content/visuals/primitive_part.h"
#include "content/visuals/shared_material.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/championships/coin_flip.h"
#include "game/menus/main_menu.h"
#include "game/menus/widgets/model_button_press.h"
#include "game/menus/widgets/touch_rotate.h"

namespace content::showroom {

namespace {

using eng::PrimitiveType;
using eng::Vec3;
using Vrek::MainMenu;

constexpr float kTableTop = 1.1f;
// Must stay above the 10.4 length of a table top, or neighbouring tables would meet.
constexpr float kTableSpacing = 14;
constexpr float kModelLength = 9.2f;  // the longest a track model may be on its table
constexpr float kModelWidth = 5.4f;
constexpr float kModelStep = 2;  // metres of track per piece of the model

// The track's ring of tarmac at a small scale, laid on a green infield.
void BuildTrackModel(const OvalTrackData& data, eng::Transform& table) {
    const OvalPath path(data);
    const float width = data.trackWidth;
    // The smaller of the two fits wins, so neither side overruns. For straights of 60, bends of
    // radius 20 and a width of 10, the length allows 9.2 / 110 = 0.084 and the width 5.4 / 50 =
    // 0.108, so 0.084 is used. The track width is added once because half of it lies outside the
    // path at either end.
    const float scale = std::min(kModelLength / (data.straightLength + 2 * data.bendRadius + width),
                                 kModelWidth / (2 * data.bendRadius + width));
    eng::Entity& model = eng::Entity::Create("Model", table);
    // The oval's straights run along its length: turned across the table, facing the camera.
    model.GetTransform().SetLocalPosition({0, kTableTop, 0});
    model.GetTransform().SetLocalEulerAngles({0, 90, 0});
    eng::Transform& root = model.GetTransform();
    PrimitivePart(root, "Infield", PrimitiveType::Box, {0, 0.01f, 0},
                  {(2 * data.bendRadius + width) * scale + 0.3f, 0.02f,
                   (data.straightLength + 2 * data.bendRadius + width) * scale + 0.3f},
                  SharedMaterial("ModelGrass", {0.20f, 0.45f, 0.22f, 1}, 0.2f));
    const auto tarmac = SharedMaterial("ModelTarmac", {0.22f, 0.23f, 0.25f, 1}, 0.3f);
    // The count is rounded down and the step stretched to match, so the pieces close the ring
    // exactly: a path of 245 gives 122 pieces of about 2.008. A path shorter than kModelStep would
    // give no pieces.
    const int pieces = static_cast<int>(path.Length() / kModelStep);
    const float step = path.Length() / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        // Half a step is added to sample the middle of a piece, as a box is placed by its centre.
        const OvalPath::Sample at = path.At((static_cast<float>(i) + 0.5f) * step);
        // The boxes are 1.3 steps long so that they overlap; straight boxes laid end to end would
        // leave wedge-shaped gaps on the outside of the bends. They fill heights 0.02 to 0.05,
        // directly on the grass.
        eng::Entity& piece = PrimitivePart(root, fmt::format("Piece{}", i), PrimitiveType::Box,
                                           {at.point.x * scale, 0.035f, at.point.z * scale},
                                           {width * scale, 0.03f, step * scale * 1.3f}, tarmac);
        piece.GetTransform().SetLocalRotation(eng::Quat::LookRotation(at.tangent));
    }
    // The line spans heights 0.049 to 0.061: its base is sunk a little into the tarmac and its top
    // stands clear, so the two surfaces don't flicker.
    const OvalPath::Sample line = path.At(data.startDistance);
    eng::Entity& finish = PrimitivePart(root, "FinishLine", PrimitiveType::Box,
                                        {line.point.x * scale, 0.055f, line.point.z * scale},
                                        {width * scale, 0.012f, 0.06f},
                                        SharedGlowMaterial("ModelLine", {0.95f, 0.95f, 0.95f, 1}));
    finish.GetTransform().SetLocalRotation(eng::Quat::LookRotation(line.tangent));
}

// The plate of the cabinet a championship's trophy stands on: five to a shelf, three shelves.
Vec3 CabinetSlot(bool derby, int index) {
    // Index 7 gives column 2 and row 1: x is -4.0 for superstock or 4.0 for derby, and the height
    // is 2.5. Heights match the shelf tops, 0.95 + 0.05 for the lowest. Indexes from 15 up would
    // land above the third shelf.
    const float column = static_cast<float>(index % 5);
    const float row = static_cast<float>(index / 5);
    const float x = derby ? 0.8f + 1.6f * column : -7.2f + 1.6f * column;
    return kCabinet + Vec3{x, 1.0f + 1.5f * row, 2.3f};
}

// Beside the speakers: the music and effects switches with their lamps, and the music volume
// dial, all pressed with the pointer.
void BuildAudioControls(eng::Transform& area, Vec3 speakers) {
    // A world point, like the speakers it is measured from. Parts under the area subtract
    // kWorkshop from it, while the switches and labels use it as it is.
    const Vec3 board = speakers + Vec3{1.9f, 1.55f, -0.2f};
    PrimitivePart(area, "SwitchBoard", PrimitiveType::Box, board - kWorkshop, {1.5f, 0.9f, 0.1f},
                  SharedMaterial("SwitchBoard", kDark, 0.4f));
    auto& buttons = area.GetEntity().AddComponent<ModelButtonPress>();
    buttons.lightOnMaterial = SharedGlowMaterial("SwitchLampOn", {0.25f, 0.95f, 0.35f, 1});
    buttons.lightOffMaterial = SharedMaterial("SwitchLampOff", {0.30f, 0.06f, 0.05f, 1}, 0.5f);
    // One row per switch. The member pointers say which handles of the component receive the
    // button and the lamp, so a single loop can wire both switches.
    const struct {
        std::string_view name;
        const char* caption;
        float x;
        eng::Handle<eng::Entity> ModelButtonPress::*button;
        eng::Handle<eng::Entity> ModelButtonPress::*lamp;
    } kSwitches[] = {
        {ModelButtonPress::kMusicSwitch, "MUSIC", -0.4f, &ModelButtonPress::buttonMusic,
         &ModelButtonPress::musicLight},
        {ModelButtonPress::kSfxSwitch, "SFX", 0.4f, &ModelButtonPress::buttonSFX,
         &ModelButtonPress::sfxLight},
    };
    for (const auto& entry : kSwitches) {
        // The object takes its name from the component's own constant, so the two can't drift
        // apart.
        eng::Entity& button = eng::Entity::Create(std::string(entry.name), area);
        button.GetTransform().SetPosition(board + Vec3{entry.x, -0.1f, -0.1f});
        // The same size as the cap below, so the area that can be pressed is the one that is seen.
        button.AddComponent<eng::BoxCollider>().SetSize({0.34f, 0.34f, 0.16f});
        PrimitivePart(button.GetTransform(), "Cap", PrimitiveType::Box, {}, {0.34f, 0.34f, 0.16f},
                      SharedMaterial("SwitchCap", kMetal, 0.7f));
        // The dot binds tighter than the member access through a pointer, so entry.button is read
        // first and then applied to buttons.
        buttons.*entry.button = &button;
        // The lamp hangs under the area, not under the button, and starts with the off material.
        eng::Entity& lamp =
            PrimitivePart(area, std::string(entry.caption) + "Lamp", PrimitiveType::Sphere,
                          board - kWorkshop + Vec3{entry.x, 0.28f, -0.08f}, {0.12f, 0.12f, 0.12f},
                          buttons.lightOffMaterial);
        buttons.*entry.lamp = &lamp;
        Sign(area, std::string(entry.caption) + "Label", board + Vec3{entry.x, -0.38f, -0.06f},
             entry.caption, 0.11f, kLabel);
    }

    eng::Entity& dial = eng::Entity::Create("VolumeDial", area);
    dial.GetTransform().SetPosition(speakers + Vec3{1.9f, 0.55f, -0.25f});
    // Slightly larger than the face's radius of 0.35, so its edge can be grabbed too.
    dial.AddComponent<eng::SphereCollider>().SetRadius(0.36f);
    PrimitivePart(dial.GetTransform(), "Face", PrimitiveType::Cylinder, {}, {0.7f, 0.06f, 0.7f},
                  SharedMaterial("DialFace", kMetal, 0.8f), {90, 0, 0});
    // Sits off centre, from 0.07 to 0.33 up, so that a turn of the dial shows, and reaches out
    // past the face's front at -0.06. As a child of the dial it turns with it.
    PrimitivePart(dial.GetTransform(), "Pointer", PrimitiveType::Box, {0, 0.2f, -0.07f},
                  {0.06f, 0.26f, 0.03f}, SharedGlowMaterial("DialPointer", kGold));
    // The starting angle comes from the widget's own mapping for the value 1, so no angle has to
    // be kept in step here.
    dial.AddComponent<TouchRotate>().SetRoll(TouchRotate::RollFor(1));
    Sign(area, "VolumeLabel", speakers + Vec3{1.9f, 0.05f, -0.3f}, "MUSIC VOLUME", 0.11f, kLabel);
}

}  // namespace

void BuildTrackTables(MainMenu& menu, const MenuData& data, eng::Transform& hall) {
    eng::Transform& area = Marker(hall, "TrackTables", kTracks);
    // Centres the row on the area: three tracks start at -14 and end at 14, one stands at 0. The
    // size is turned into a float before 1 is taken off, as an unsigned zero minus one would wrap
    // to a huge number.
    const float first = -(static_cast<float>(data.tracks.size()) - 1) / 2 * kTableSpacing;
    for (size_t i = 0; i < data.tracks.size(); ++i) {
        const Vec3 at = kTracks + Vec3{first + static_cast<float>(i) * kTableSpacing, 0, 0};
        eng::Transform& table = Marker(area, fmt::format("Table{}", i), at);
        PrimitivePart(table, "Top", PrimitiveType::Box, {0, kTableTop - 0.1f, 0},
                      {10.4f, 0.2f, 6.6f}, SharedMaterial("TableTop", kPlate, 0.6f));
        // The foot is 0.9 high and ends where the 0.2 thick top begins, keeping the surface at
        // kTableTop.
        PrimitivePart(table, "Foot", PrimitiveType::Box, {0, (kTableTop - 0.2f) / 2, 0},
                      {8.6f, kTableTop - 0.2f, 4.6f}, SharedMaterial("TableFoot", kDark, 0.3f));
        BuildTrackModel(data.tracks[i].track, table);
        // Stands behind the table's far edge at 3.3, so from the camera the name shows above the
        // model.
        Sign(table, "Name", at + Vec3{0, kTableTop + 0.5f, 3.6f}, data.tracks[i].name, 0.7f,
             kLabel);
        eng::Transform* target = nullptr;
        menu.trackSelectionCameraPositions.emplace_back(
            &CameraAt(area, fmt::format("TrackCamera{}", i), at + Vec3{0, kTableTop, 0.3f},
                      {0, 6.4f, -8.6f}, &target));
        // Entry i of both lists belongs to track i, the same order in which FillTracks fills the
        // menu's tracks.
        menu.trackSelectionCameraTargets.emplace_back(target);
    }
    Spotlight(area, "TrackLight", kTracks + Vec3{0, 16, -8}, kTracks, 80, 45, 1.4f);
}

void BuildCoin(MainMenu& menu, eng::Transform& hall) {
    eng::Transform& area = Marker(hall, "CoinToss", kCoin);
    PrimitivePart(area, "Rug", PrimitiveType::Cylinder, {0, 0.003f, 0}, {5.5f, 0.003f, 5.5f},
                  SharedMaterial("CoinRug", {0.42f, 0.08f, 0.10f, 1}, 0.1f));
    menu.coin = &BuildCoinModel(area, kCoin);
    // The menu is given no separate target for the coin, so the marker itself has to carry the
    // rotation.
    eng::Transform& camera = Marker(area, "CoinCamPosition", kCoin + Vec3{0, 3.4f, -5.2f});
    camera.LookAt(kCoin);
    menu.coinCamPosition = &camera;
    Spotlight(area, "CoinLight", kCoin + Vec3{0, 10, -3}, kCoin, 45, 20, 1.8f);
}

void BuildWorkshop(MainMenu& menu, const MenuData& data, eng::Transform& hall) {
    eng::Transform& area = Marker(hall, "Workshop", kWorkshop);
    PrimitivePart(area, "Floor", PrimitiveType::Box, {0, 0.01f, 0}, {18, 0.02f, 14},
                  SharedMaterial("WorkshopFloor", {0.24f, 0.25f, 0.27f, 1}, 0.3f));
    // Walls behind and beside it keep the rest of the hall out of its views.
    const auto wall = SharedMaterial("HallWall", {0.09f, 0.10f, 0.13f, 1}, 0.2f);
    PrimitivePart(area, "BackWall", PrimitiveType::Box, {0, 6, 8}, {30, 12, 0.4f}, wall);
    PrimitivePart(area, "SideWall", PrimitiveType::Box, {-12, 6, -2}, {0.4f, 12, 20}, wall);
    const auto ramp = SharedMaterial("Ramp", {0.85f, 0.66f, 0.12f, 1}, 0.4f);
    for (const float x : {-0.8f, 0.8f})
        PrimitivePart(area, "Ramp", PrimitiveType::Box, {x, 0.25f, 0}, {0.5f, 0.5f, 4.6f}, ramp);
    if (!data.superstockTeams.empty()) {
        const auto& team = data.superstockTeams.front().team;
        // The first superstock team's first car is shown. Without a team or a template the ramps
        // stay empty and the rest of the workshop is built as usual.
        if (const auto car =
                eng::Assets::LoadTemplate("PlayerVehicles/" + TeamCarName(team->Name(), 0))) {
            eng::Transform& shown = BuildDisplayCar(*car, "WorkshopCar", area).GetTransform();
            // The ramps' tops are at 0.5, so the car stands on them. It is turned to face -Z,
            // towards the cameras.
            shown.SetPosition(kWorkshop + Vec3{0, 0.5f, 0});
            shown.SetEulerAngles({0, 180, 0});
        }
    }
    const Vec3 speakers = kWorkshop + Vec3{-6, 0, 3};
    for (int i = 0; i < 2; ++i) {
        // Box centres at 0.7 and 2.1 with a height of 1.36 leave a gap of 0.04, so the stack reads
        // as two speakers.
        const Vec3 box = speakers + Vec3{0, 0.7f + 1.4f * static_cast<float>(i), 0};
        PrimitivePart(area, "Speaker", PrimitiveType::Box, box - kWorkshop, {1.3f, 1.36f, 0.9f},
                      SharedMaterial("SpeakerBox", {0.08f, 0.08f, 0.09f, 1}, 0.3f));
        PrimitivePart(area, "Cone", PrimitiveType::Cylinder, box - kWorkshop + Vec3{0, 0, -0.46f},
                      {0.9f, 0.02f, 0.9f}, SharedMaterial("SpeakerCone", kMetal, 0.6f), {90, 0, 0});
    }
    BuildAudioControls(area, speakers);
    const Vec3 screen = kWorkshop + Vec3{6, 1.9f, 3};
    PrimitivePart(area, "ScreenPost", PrimitiveType::Box, screen - kWorkshop - Vec3{0, 1, 0.1f},
                  {0.2f, 1.9f, 0.2f}, SharedMaterial("Post", kDark, 0.3f));
    PrimitivePart(area, "Screen", PrimitiveType::Box, screen - kWorkshop, {3.2f, 1.9f, 0.14f},
                  SharedMaterial("ScreenCase", {0.05f, 0.05f, 0.06f, 1}, 0.5f));
    // Rests on the case's front, at -0.07, and is 0.2 smaller both ways, which leaves a frame of
    // 0.1 around it.
    PrimitivePart(area, "Picture", PrimitiveType::Box, screen - kWorkshop + Vec3{0, 0, -0.08f},
                  {3.0f, 1.7f, 0.02f},
                  SharedGlowMaterial("ScreenPicture", {0.16f, 0.42f, 0.80f, 1}));
    const Vec3 board = kWorkshop + Vec3{-6, 2.1f, -4};
    PrimitivePart(area, "Board", PrimitiveType::Box, board - kWorkshop, {2.8f, 2.3f, 0.1f},
                  SharedMaterial("Board", {0.04f, 0.05f, 0.07f, 1}, 0.4f));
    Sign(area, "BoardTitle", board + Vec3{0, 0.8f, -0.07f}, "STANDINGS", 0.28f, kGold);
    // Fixed words for a prop; no standings are read. The loop below puts them 0.38 apart, from 0.3
    // down to -0.84, inside the board's lower edge at -1.15.
    const char* lines[] = {"1   YOU", "2   TEAM-MATE", "3   RIVAL", "4   RIVAL"};
    for (int i = 0; i < 4; ++i)
        Sign(area, "BoardLine", board + Vec3{0, 0.3f - 0.38f * static_cast<float>(i), -0.07f},
             lines[i], 0.22f, kLabel);

    eng::Transform* target = nullptr;
    // Returns position and target together so that std::tie can set two menu fields at once. The
    // pair copies the pointer, so the next call may overwrite the shared target variable.
    const auto camera = [&](const char* name, Vec3 object, Vec3 offset) {
        eng::Transform& position = CameraRightOf(area, name, object, offset, &target);
        return std::pair{&position, target};
    };
    std::tie(menu.optionsMenuCameraPosition, menu.optionsMenuCameraTarget) =
        camera("OptionsCamera", kWorkshop + Vec3{0, 1.3f, 0}, {-2, 6, -13});
    // These points follow the car's pose: as it faces -Z, its front is on the negative side, at
    // -1.9 here and -1.35 for the wheel. Moving or turning the car means moving them too.
    std::tie(menu.engineOptionsCameraPosition, menu.engineOptionsCameraTarget) =
        camera("EngineCamera", kWorkshop + Vec3{0, 1.0f, -1.9f}, {2.2f, 1.8f, -4.2f});
    std::tie(menu.wheelOptionsCameraPosition, menu.wheelOptionsCameraTarget) =
        camera("WheelCamera", kWorkshop + Vec3{0.85f, 0.8f, -1.35f}, {2.8f, 0.6f, -2.6f});
    std::tie(menu.rearViewOptionsCameraPosition, menu.rearViewOptionsCameraTarget) =
        camera("RearViewCamera", kWorkshop + Vec3{0, 1.2f, 1.6f}, {0.8f, 1.6f, 6.5f});
    // Aims between the speakers and their controls, which stand 1.9 to the side, so both are in
    // view.
    std::tie(menu.audioOptionsCameraPosition, menu.audioOptionsCameraTarget) =
        camera("AudioCamera", speakers + Vec3{1.0f, 1.3f, 0}, {0.8f, 0.6f, -6.2f});
    std::tie(menu.qualityOptionsCameraPosition, menu.qualityOptionsCameraTarget) =
        camera("QualityCamera", screen, {-1.4f, 0.4f, -6.5f});
    std::tie(menu.resolutionOptionsCameraPosition, menu.resolutionOptionsCameraTarget) =
        camera("ResolutionCamera", screen, {1.2f, -0.3f, -6});
    std::tie(menu.inGameStandingsOptionsCameraPosition, menu.inGameStandingsOptionsCameraTarget) =
        camera("StandingsCamera", board, {0.8f, 0.1f, -5});
    Spotlight(area, "WorkshopLight", kWorkshop + Vec3{0, 14, -7}, kWorkshop, 80, 40, 1.5f);
}

void BuildTrophyCabinet(MainMenu& menu, const MenuData& data, eng::Transform& hall) {
    eng::Transform& area = Marker(hall, "TrophyCabinet", kCabinet);
    PrimitivePart(area, "Back", PrimitiveType::Box, {0, 3.1f, 3}, {18, 6.2f, 0.4f},
                  SharedMaterial("CabinetBack", {0.18f, 0.10f, 0.07f, 1}, 0.5f));
    const auto shelf = SharedMaterial("Shelf", {0.30f, 0.18f, 0.10f, 1}, 0.6f);
    const auto plinth = SharedMaterial("Plinth", kMetal, 0.8f);
    // Superstock fills the left half and derby the right. The references below bind to the menu's
    // own lists, so the code after them is the same for both and adds straight to the right ones.
    for (const bool derby : {false, true}) {
        const auto& list = derby ? data.derbyChampionships : data.superstockChampionships;
        auto& positions = derby ? menu.derbyTrophyCameraPositions : menu.ssTrophyCameraPositions;
        auto& targets = derby ? menu.derbyTrophyCameraTargets : menu.ssTrophyCameraTargets;
        auto& selectPositions = derby ? menu.derbyChampSelectionCameraPositions
                                      : menu.supersChampSelectionCameraPositions;
        auto& selectTargets =
            derby ? menu.derbyChampSelctionCameraTargets : menu.supersChampSelctionCameraTargets;
        const float half = derby ? 4.5f : -4.5f;
        // The shelves are built even for an empty list; their height and spacing must agree with
        // CabinetSlot.
        for (int row = 0; row < 3; ++row) {
            PrimitivePart(area, "Shelf", PrimitiveType::Box,
                          {half, 0.95f + 1.5f * static_cast<float>(row), 2.4f}, {8.4f, 0.1f, 1.2f},
                          shelf);
        }
        Sign(area, derby ? "DerbyTitle" : "SuperstockTitle", kCabinet + Vec3{half, 5.6f, 2.7f},
             derby ? "DERBY" : "SUPERSTOCK", 0.5f, kGold);
        // One pass adds a trophy and two viewpoints per championship, so index i means the same
        // championship in all these lists. The entries must not be null, as the name is read
        // through them.
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const Vec3 slot = CabinetSlot(derby, i);
            PrimitivePart(area, "Plinth", PrimitiveType::Box, slot - kCabinet + Vec3{0, 0.125f, 0},
                          {0.55f, 0.25f, 0.55f}, plinth);
            // Hangs just below the shelf and 0.12 in front of its edge, clear of the plinth.
            Sign(area, "Plate", slot + Vec3{0, -0.2f, -0.62f}, list[i]->championshipName, 0.09f,
                 kLabel);
            (derby ? menu.derbyTrophies : menu.NZSuperstockTrophies)
                .emplace_back(&BuildTrophy(area, fmt::format("Trophy{}Cup", i),
                                           slot + Vec3{0, 0.25f, 0}, derby));
            // Used twice: the trophy's target is stored before the second CameraAt call writes
            // over the pointer.
            eng::Transform* target = nullptr;
            positions.emplace_back(&CameraAt(area, fmt::format("Trophy{}", i),
                                             slot + Vec3{0, 0.3f, 0}, {0, 0.45f, -2.6f}, &target));
            targets.emplace_back(target);
            // A wider view of the same slot, from further back and a little to the side.
            selectPositions.emplace_back(&CameraAt(area, fmt::format("Championship{}", i),
                                                   slot + Vec3{0, 0.2f, 0}, {0.9f, 1.1f, -4.4f},
                                                   &target));
            selectTargets.emplace_back(target);
        }
    }
    eng::Transform* target = nullptr;
    // Centred between the halves and near the middle shelf's height, far enough back to take in
    // the whole cabinet.
    menu.mainTrophyCameraPosition = &CameraAt(
        area, "MainTrophyCamera", kCabinet + Vec3{0, 2.7f, 2.3f}, {0, 1.2f, -12.5f}, &target);
    menu.mainTrophyCameraTarget = target;
    Spotlight(area, "CabinetLight", kCabinet + Vec3{0, 12, -8}, kCabinet + Vec3{0, 2, 2}, 70, 35,
              1.5f);
}

}  // namespace content::showroom
