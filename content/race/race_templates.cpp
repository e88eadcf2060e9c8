/*
 * Registers the racer names and the marker templates as assets under the constants of the header.
 */
#include "content/race/race_templates.h"

#include <optional>
#include <string>
#include <utility>

#include "content/data/data_file.h"

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "game/race/racer_name.h"
#include "game/race/racer_pointer.h"

namespace content {

void RegisterRacerNames(std::string_view resource) {
    std::optional<std::string> text = ReadDataText(resource, "Racer names file");
    // When the text cannot be read, no asset is created here, so code that loads the names must
    // cope with their absence.
    if (!text) return;
    eng::Assets::CreateData<eng::TextAsset>(kRacerNamesAsset, std::string(kRacerNamesAsset),
                                            std::move(*text));
}

void RegisterMarkerTemplates() {
    // Player and opponent pointers are separate templates with the same component, so each can be
    // given its own look.
    for (const std::string_view path : {kPlayerPointerTemplate, kOpponentPointerTemplate})
        eng::Assets::CreateTemplate(path).AddComponent<Vrek::RacerPointer>();
    eng::Assets::CreateTemplate(kNameTagTemplate).AddComponent<Vrek::RacerName>();
}

}  // namespace content
