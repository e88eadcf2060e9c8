#pragma once

#include <string>

// Number texts for the UI in one fixed culture: ',' groups thousands, '.' marks decimals, and
// halves round away from zero. Never depends on the C locale.
namespace eng {

// 1234 -> "1,234", -200 -> "-200".
std::string GroupThousands(long long v);
// Grouped with `decimals` places: 1234.5 -> "1,235" (0 places), "1,234.50" (2 places).
std::string FormatGrouped(double v, int decimals = 0);
// Ungrouped with `decimals` places: 2.345 -> "2.35" (2 places).
std::string FormatFixed(double v, int decimals);
// Zero-padded to at least `width` digits, the sign not counted: 5 -> "05", -5 -> "-05".
std::string PadInt(long long v, int width);

}  // namespace eng
