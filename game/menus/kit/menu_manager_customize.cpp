#include <string>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/menus/kit/kit_keys.h"
#include "game/menus/kit/menu_manager.h"

namespace Vrek {

namespace {

// The texture an item gives the car at `carIndex`; empty when the item has none for it.
eng::Handle<eng::Texture> TextureFor(const MenuManager::VisualUpgrade& item, int carIndex) {
    if (carIndex < 0 || static_cast<size_t>(carIndex) >= item.visualUpgrade.size()) return {};
    return item.visualUpgrade[carIndex].texture;
}

std::string MissingTexture(bool rims, int index) {
    return std::string("You haven't properly configured ") + (rims ? "rim" : "color") +
           " customizations for this vehicle! Ensure you have assigned a material for your "
           "vehicle and the index [" +
           std::to_string(index) + "] of this customization exists or isn't null.";
}

std::string OwnedKey(bool rims, int id, const std::string& carName) {
    return std::string(rims ? KitKeys::kVehicleRim : KitKeys::kBodyColor) + std::to_string(id) +
           carName;
}

std::string AppliedKey(bool rims, const std::string& carName) {
    return std::string(rims ? KitKeys::kCurrentRim : KitKeys::kCurrentBodyColor) + carName;
}

}  // namespace

void MenuManager::SelectColor(int c) {
    ButtonSFX();
    if (Preview(bodyColors, c, false)) UpdateUI();
}

void MenuManager::SelectRim(int r) {
    ButtonSFX();
    if (Preview(rims, r, true)) UpdateUI();
}

// Shows the item with that ID on the current car and puts it in the cart; false when the car has
// no material for it.
bool MenuManager::Preview(std::vector<VisualUpgrade>& items, int id, bool rim) {
    MenuVehicle* car = CurrentVehicle();
    eng::Material* material =
        car == nullptr ? nullptr : (rim ? car->VehicleRims : car->vehicleBody).Get();
    if (material == nullptr) return false;
    bool& pending = rim ? runtime_.rimPreview : runtime_.colorPreview;
    if (!pending) {
        (rim ? lastRimTex : lastColTex) = material->MainTexture();
        pending = true;
    }
    // When several items share the ID, the last one wins.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const VisualUpgrade& item = items[i];
        if (item.ID != id) continue;
        (rim ? selectedRimID : selectedColorID) = i;
        (rim ? rimPrice : bodyColPrice) = item.unlocked ? 0 : item.price;
        if (const eng::Handle<eng::Texture> texture = TextureFor(item, vehicleIndex))
            material->SetMainTexture(texture);
        else
            eng::Log::Info(MissingTexture(rim, i));
    }
    return true;
}

void MenuManager::ApplyColorCustomization(int bodyCol, int tovehicleIndex) {
    ApplyUpgrade(bodyColors, bodyCol, tovehicleIndex, false);
}

void MenuManager::ApplyRimCustomization(int rimIndex, int tovehicleIndex) {
    ApplyUpgrade(rims, rimIndex, tovehicleIndex, true);
}

// Owns and applies the item to that car, stored at once; the preview becomes the car's look. A
// car the item has no texture for keeps the one it has.
bool MenuManager::ApplyUpgrade(std::vector<VisualUpgrade>& items, int index, int tovehicleIndex,
                               bool rim) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        ReportIndex(rim ? "rims" : "bodyColors", index, items.size());
        return false;
    }
    if (tovehicleIndex < 0 || static_cast<size_t>(tovehicleIndex) >= menuVehicles.size()) {
        ReportIndex("menuVehicles", tovehicleIndex, menuVehicles.size());
        return false;
    }
    VisualUpgrade& item = items[index];
    item.unlocked = true;
    const MenuVehicle& car = menuVehicles[tovehicleIndex];
    const std::string owned = OwnedKey(rim, item.ID, car.name);
    if (!eng::PlayerPrefs::HasKey(owned)) eng::PlayerPrefs::SetInt(owned, 1);
    eng::PlayerPrefs::SetInt(AppliedKey(rim, car.name), index);
    if (eng::Material* material = (rim ? car.VehicleRims : car.vehicleBody).Get()) {
        if (const eng::Handle<eng::Texture> texture = TextureFor(item, tovehicleIndex))
            material->SetMainTexture(texture);
        else
            eng::Log::Error(MissingTexture(rim, index));
    }
    (rim ? lastRimTex : lastColTex) = {};
    (rim ? runtime_.rimPreview : runtime_.colorPreview) = false;
    return true;
}

// A free cart (owned items only); one that costs credits goes through Buy.
void MenuManager::ApplyCustomizationChanges() {
    if (bodyColPrice + rimPrice + upgradePrice > 0) {
        eng::Log::Warning("Kit menu: the cart holds items to buy first");
        return;
    }
    if (selectedColorID >= 0) ApplyColorCustomization(selectedColorID, vehicleIndex);
    if (selectedRimID >= 0) ApplyRimCustomization(selectedRimID, vehicleIndex);
    Back();
}

void MenuManager::CheckForUnlockedCustomizations() {
    const MenuVehicle* car = CurrentVehicle();
    if (car == nullptr) return;
    for (VisualUpgrade& item : bodyColors)
        item.unlocked = eng::PlayerPrefs::GetInt(OwnedKey(false, item.ID, car->name), 0) == 1;
    for (VisualUpgrade& item : rims)
        item.unlocked = eng::PlayerPrefs::GetInt(OwnedKey(true, item.ID, car->name), 0) == 1;
}

void MenuManager::RevertCustomizationChanges() {
    RevertPreview(false);
    RevertPreview(true);
    bodyColPrice = rimPrice = upgradePrice = incartCr = 0;
    selectedColorID = selectedRimID = selectedUpgradeID = -1;
}

void MenuManager::RevertPreview(bool rim) {
    bool& pending = rim ? runtime_.rimPreview : runtime_.colorPreview;
    eng::Handle<eng::Texture>& saved = rim ? lastRimTex : lastColTex;
    const MenuVehicle* car = CurrentVehicle();
    eng::Material* material =
        car == nullptr ? nullptr : (rim ? car->VehicleRims : car->vehicleBody).Get();
    if (pending && material != nullptr) material->SetMainTexture(saved);
    pending = false;
    saved = {};
}

// Each car's last applied paint and rims, as stored; an index the lists no longer hold is
// reported and skipped.
void MenuManager::LoadCustomizations() {
    for (int i = 0; i < static_cast<int>(menuVehicles.size()); ++i) {
        const std::string& name = menuVehicles[i].name;
        if (const std::string key = AppliedKey(false, name); eng::PlayerPrefs::HasKey(key))
            ApplyColorCustomization(eng::PlayerPrefs::GetInt(key), i);
        if (const std::string key = AppliedKey(true, name); eng::PlayerPrefs::HasKey(key))
            ApplyRimCustomization(eng::PlayerPrefs::GetInt(key), i);
    }
}

}  // namespace Vrek
