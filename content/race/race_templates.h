#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kRacerNamesAsset = "RacerNames";
inline constexpr std::string_view kPlayerPointerTemplate = "Race/PlayerPointer";
inline constexpr std::string_view kOpponentPointerTemplate = "Race/OpponentPointer";
inline constexpr std::string_view kNameTagTemplate = "Race/RacerName";

// The AI driver names, one per line of the names file, as the text asset "RacerNames".
void RegisterRacerNames(std::string_view resource = "names/RacerNames.txt");

// The pointers above the cars and the AI cars' name tag.
void RegisterMarkerTemplates();

}  // namespace content
