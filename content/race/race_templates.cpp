#include "content/race/race_templates.h"

#include <fstream>
#include <sstream>
#include <string>

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/race/racer_name.h"
#include "game/race/racer_pointer.h"

namespace content {

void RegisterRacerNames(std::string_view resource) {
    const auto path = eng::Assets::ResourcePath(resource);
    std::ifstream in(path);
    if (path.empty() || !in) {
        eng::Log::Error(fmt::format("Racer names file '{}' cannot be read", resource));
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    eng::Assets::CreateData<eng::TextAsset>(kRacerNamesAsset, std::string(kRacerNamesAsset),
                                            text.str());
}

void RegisterMarkerTemplates() {
    for (const std::string_view path : {kPlayerPointerTemplate, kOpponentPointerTemplate})
        eng::Assets::CreateTemplate(path).AddComponent<Vrek::RacerPointer>();
    eng::Assets::CreateTemplate(kNameTagTemplate).AddComponent<Vrek::RacerName>();
}

}  // namespace content
