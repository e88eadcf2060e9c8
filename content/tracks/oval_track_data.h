#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace content {

// The shape and surfaces of an oval speedway, as its data file under assets/tracks/ gives them.
// Lengths in metres, angles in degrees; friction values are the physic materials' friction.
struct OvalTrackData {
    std::string name = "Oval";
    float straightLength = 80;  // each of the two straights
    float bendRadius = 38;      // of the centre line
    float trackWidth = 15;
    float banking = 0;             // cross slope of the bends, rising outwards
    float bankingTransition = 15;  // length over which a straight tilts into its bend
    float apronWidth = 3;          // mown grass between the inner wall and the track
    float outfieldWidth = 4;       // grass between the track and the outer wall
    float wallHeight = 1.2f;
    float wallThickness = 0.5f;
    float segmentLength = 2;  // mesh resolution along the track
    float surfaceFriction = 1.0f;
    float grassFriction = 0.6f;
    float grassCutFriction = 0.75f;
    float startDistance = 60;  // the start/finish line along the centre line
    // The starting grid, behind the line: two staggered columns.
    int gridRows = 4;
    float gridRowSpacing = 10;
    float gridColumnSpacing = 5;
    float gridFirstRowBack = 8;

    float LapLength() const;
};

// Reads and checks a track file under the data root ("tracks/oval.json"). Keys left out keep
// their defaults. A missing or malformed file, or values that make no track, log an error and
// give nothing.
std::optional<OvalTrackData> LoadOvalTrackData(std::string_view resource);

}  // namespace content
