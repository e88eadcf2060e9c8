#pragma once

#include <string_view>

namespace eng {
class Entity;
}

namespace content {

struct OvalTrackData;

// Builds an oval speedway in the scene being built, under one root entity named after the track:
// "Surface" (banked tarmac), "Outfield" (grass between the track and the outer wall) and
// "Infield" (mown grass inside the inner edge) on a wide "Ground" of grass, the walls
// "InnerWall" and "OuterWall" tagged "Wall", the start/finish line "StartFinish" (a trigger tagged
// "FinishLine") and the grid "SpawnPoints/Spawn0".. facing the racing direction.
eng::Entity& BuildOvalTrack(const OvalTrackData& data);

// Reads the data file (see LoadOvalTrackData) and builds it; null when the file is unusable.
eng::Entity* BuildOvalTrackFromFile(std::string_view resource);

// The names of the track's physic materials.
inline constexpr std::string_view kSurfaceMaterial = "Track";
inline constexpr std::string_view kGrassMaterial = "Grass";
inline constexpr std::string_view kGrassCutMaterial = "GrassCut";

}  // namespace content
