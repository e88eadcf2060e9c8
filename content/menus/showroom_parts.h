#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace eng {
class Entity;
class Transform;
}  // namespace eng

namespace eng {
class Camera;
}

namespace Vrek {
class CoinFlip;
class MainMenu;
}  // namespace Vrek

namespace content {

struct MenuData;

// The pieces of the showroom, each in its own part of the hall, and what they share.
namespace showroom {

// The middle of each area on the hall's floor.
inline constexpr eng::Vec3 kDisplay{0, 0, 10};
inline constexpr eng::Vec3 kLineUp{44, 0, 8};
inline constexpr eng::Vec3 kTracks{-44, 0, 8};
inline constexpr eng::Vec3 kCoin{0, 0, -34};
inline constexpr eng::Vec3 kWorkshop{44, 0, -34};
inline constexpr eng::Vec3 kCabinet{-44, 0, -34};

inline constexpr eng::Color kMetal{0.58f, 0.60f, 0.64f, 1};
inline constexpr eng::Color kDark{0.10f, 0.11f, 0.14f, 1};
inline constexpr eng::Color kGold{0.93f, 0.71f, 0.22f, 1};
inline constexpr eng::Color kPlate{0.16f, 0.17f, 0.21f, 1};
inline constexpr eng::Color kLabel{0.90f, 0.92f, 0.95f, 1};

// An empty object at a point: a camera marker or a stand.
eng::Transform& Marker(eng::Transform& parent, std::string name, eng::Vec3 at);
// A camera marker `offset` from what it looks at; returns the marker and makes the target.
eng::Transform& CameraAt(eng::Transform& parent, const std::string& name, eng::Vec3 target,
                         eng::Vec3 offset, eng::Transform** targetMarker);
// The same for a screen whose card covers the left of the view: the camera looks a little to the
// left of the object, so the object stands in the open right half.
eng::Transform& CameraRightOf(eng::Transform& parent, const std::string& name, eng::Vec3 object,
                              eng::Vec3 offset, eng::Transform** targetMarker);
// Words standing in the hall, `height` metres tall, facing -Z (where the cameras are).
void Sign(eng::Transform& parent, std::string name, eng::Vec3 at, std::string_view text,
          float height, eng::Color color, eng::Vec3 euler = {});
// The coin of the toss for pole, lying on `floor` (it lands back at the floor's height).
Vrek::CoinFlip& BuildCoinModel(eng::Transform& parent, eng::Vec3 floor);
// The scene's main camera, looking on a plain background.
eng::Camera& SceneCamera(eng::Transform& parent, eng::Color background, float farClip);
// A spotlight over an area, shining down on `target`.
void Spotlight(eng::Transform& parent, std::string name, eng::Vec3 at, eng::Vec3 target,
               float angle, float range, float intensity);

void BuildTrackTables(Vrek::MainMenu& menu, const MenuData& data, eng::Transform& hall);
void BuildCoin(Vrek::MainMenu& menu, eng::Transform& hall);
void BuildWorkshop(Vrek::MainMenu& menu, const MenuData& data, eng::Transform& hall);
void BuildTrophyCabinet(Vrek::MainMenu& menu, const MenuData& data, eng::Transform& hall);
// A championship's trophy standing on `plinthTop`, hidden until won.
eng::Entity& BuildTrophy(eng::Transform& parent, std::string name, eng::Vec3 plinthTop, bool derby);

}  // namespace showroom

}  // namespace content
