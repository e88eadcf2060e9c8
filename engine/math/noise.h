#pragma once

namespace eng {

// 2-D gradient noise in [0, 1], smooth and the same on every run and platform. It reads 0.5 at
// integer lattice points, so sample at fractional coordinates.
float PerlinNoise(float x, float y);

}  // namespace eng
