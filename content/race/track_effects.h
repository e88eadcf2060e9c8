#pragma once

namespace content {

// The track's shared effects in the scene being built: the smoke and the fire emitter every
// damaged car feeds (room for all eight cars at once) and the wall-impact smoke and concrete
// dust a car throws up where it hits a wall.
void BuildTrackEffects();

}  // namespace content
