/*
 * Turns the authored car entries into the garage's cars: it sorts them by price, matches each to
 * its car sheet, gives it body and rim materials and a picture, and then builds the player
 * template that wears those materials. Materials and templates are kept under asset paths made
 * from the car's name, so a path that is already taken yields the existing asset instead of a
 * second one. The position a car gets in the result also numbers its textures.
 */
#include "content/menus/kit/kit_cars.h"

#include <algorithm>

#include <fmt/core.h>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/menus/kit/kit_pictures.h"
#include "content/visuals/car_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"

namespace content {

namespace {

constexpr eng::Color kStockRims{0.62f, 0.64f, 0.68f, 1};

// The asset path decides the result: when data already exists under it, that material comes back
// as it is and `texture` is not applied.
eng::Handle<eng::Material> OwnMaterial(const std::string& name,
                                       const eng::Handle<eng::Texture>& texture) {
    const std::string path = "Materials/Kit/" + name;
    if (eng::Assets::HasData(path)) return eng::Assets::Load<eng::Material>(path);
    auto& material = eng::Assets::CreateData<eng::Material>(path, name);
    material.SetColor(eng::Color::White());  // the texture is the paint
    material.SetFloat("_Glossiness", 0.7f);
    material.SetMainTexture(texture);
    return &material;
}

// Expects `car.body` and `car.rims` to be set, since a newly built template is dressed in them. A
// template found under the path is returned without being tagged or given components again.
eng::Entity& KitTemplate(const CarSheet& sheet, const KitCar& car) {
    const std::string path = CarTemplatePath(sheet.name, CarRole::Player);
    if (eng::Assets::HasTemplate(path)) return *eng::Assets::LoadTemplate(path);
    eng::Entity& made = BuildCarTemplate(sheet, CarRole::Player, CarLook{car.body, car.rims});
    made.SetTag(Vrek::kPlayerTag);
    made.AddComponent<Vrek::Statistics>().racerDetails = {car.entry.name, car.entry.name, ""};
    made.AddComponent<Vrek::ProgressTracker>();
    return made;
}

}  // namespace

std::vector<KitCar> RegisterKitCars(const std::vector<KitCarEntry>& entries,
                                    std::string_view carsResource) {
    std::vector<KitCarEntry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const KitCarEntry& a, const KitCarEntry& b) { return a.price < b.price; });
    const std::vector<CarSheet> sheets = LoadCarSheets(carsResource);
    std::vector<KitCar> cars;
    // The cars file said what is wrong with it; every car would only say it again.
    if (sheets.empty() && !sorted.empty()) {
        eng::Log::Warning(fmt::format(
            "Kit garage: no car could be read from {}; the garage has no cars", carsResource));
        return cars;
    }
    for (const KitCarEntry& entry : sorted) {
        const auto sheet = std::find_if(sheets.begin(), sheets.end(),
                                        [&](const CarSheet& s) { return s.name == entry.car; });
        if (sheet == sheets.end()) {
            eng::Log::Error(
                fmt::format("Kit garage: car '{}' is built from '{}', which the cars file lacks; "
                            "it is left out",
                            entry.name, entry.car));
            continue;
        }
        // Counts the cars kept so far, so one that is left out uses up no number: if the second of
        // three entries has no sheet, the third gets index 1.
        const int index = static_cast<int>(cars.size());
        KitCar car{entry, {}, {}, {}, {}};
        car.body = OwnMaterial(
            entry.car + "Body",
            kit::PaintTexture(fmt::format("KitStockPaint{}", index), entry.paint, index));
        car.rims = OwnMaterial(entry.car + "Rims", kit::RimTexture("KitStockRims", kStockRims));
        car.picture = kit::CarPicture(fmt::format("KitCarPicture{}", index), entry.paint);
        car.carTemplate = &KitTemplate(*sheet, car);
        cars.push_back(std::move(car));
    }
    return cars;
}

}  // namespace content
