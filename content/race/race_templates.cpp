#include "content/race/race_templates.h"

#include <optional>
#include <string>
#include <utility>

#include "content/data/data_file.h"

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/math/color.h"
#include "engine/render/text_mesh.h"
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

namespace {

// One line of the tag, `height` metres tall, `y` above the tag's origin; it faces back along the
// car, towards a player behind it.
eng::Handle<eng::TextMesh> TagLine(eng::Transform& tag, std::string name, float y, float height,
                                   eng::Color colour) {
    eng::Entity& line = eng::Entity::Create(std::move(name), tag);
    line.GetTransform().SetLocalPosition({0, y, 0});
    auto& text = line.AddComponent<eng::TextMesh>();
    text.SetColor(colour);
    // Its height is fontSize x characterSize / 10.
    text.SetFontSize(40);
    text.SetCharacterSize(height / 4);
    return &text;
}

}  // namespace

void RegisterMarkerTemplates() {
    for (const std::string_view path : {kPlayerPointerTemplate, kOpponentPointerTemplate})
        eng::Assets::CreateTemplate(path).AddComponent<Vrek::RacerPointer>();
    eng::Entity& tag = eng::Assets::CreateTemplate(kNameTagTemplate);
    auto& names = tag.AddComponent<Vrek::RacerName>();
    // Every car close ahead carries its tag, not only the one a place ahead.
    names.displayMode = Vrek::RacerName::DisplayMode::AlwaysDisplay;
    eng::Transform& t = tag.GetTransform();
    names.racerPosition = TagLine(t, "Position", 1.3f, 0.65f, {1, 0.82f, 0.25f, 1});
    names.racerName = TagLine(t, "Name", 0.7f, 0.48f, eng::Color::White());
    names.racerDistance = TagLine(t, "Distance", 0.25f, 0.38f, {0.85f, 0.9f, 1, 1});
}

}  // namespace content
