/*
 * Runs the kit menu's purchases in two steps, with a prompt between them. Buy takes the current
 * screen's offer, checks it and the balance, stores it in runtime_.purchase and wires the prompt's
 * buttons. AcceptPrompt takes the stored offer out again, repeats the checks and lets
 * CompletePurchase charge and unlock. The stored offer is a snapshot of screen, item, price and
 * cart, so StillOnSale can tell whether the menu has moved on while the prompt was open.
 */
#include <utility>

#include "engine/core/log.h"
#include "game/common/widget_helpers.h"
#include "game/menus/kit/menu_manager.h"
#include "game/shell/player_data.h"

namespace Vrek {

using widgets::SetText;
using widgets::Show;

namespace {

constexpr std::string_view kRefusalTitle = "NOT ENOUGH CURRENCY";
constexpr std::string_view kConfirmationTitle = "CONFIRM ACTION";

// Both views point at string literals, so a returned PromptTexts stays valid after TextsFor ends.
struct PromptTexts {
    std::string_view refusal;
    std::string_view confirmation;
};

PromptTexts TextsFor(MenuManager::State state) {
    using State = MenuManager::State;
    switch (state) {
        case State::VehicleSelect:
            return {"You do not have enough currency to buy this vehicle",
                    "Do you really want to purchase this vehicle?"};
        case State::TrackSelect:
            return {"You do not have enough currency to buy this track",
                    "Do you really want to purchase this track?"};
        case State::SpecialEventSelect:
            return {"You do not have enough currency to buy this event",
                    "Do you really want to purchase this event?"};
        // The Customize cart lands here, as its price covers parts and not one named item.
        default:
            return {"You do not have enough currency to make this purchase",
                    "Do you really want to make this purchase?"};
    }
}

// Gives a pointer into the list, or null for an index outside it. The sign is tested before the
// cast, because -1 cast to size_t becomes a huge number. The pointer holds only as long as the
// list is not resized.
template <class List>
auto* At(List& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

// True while the item exists, is still locked and costs what the offer said: an offer made at 500
// fails once the item reads 600.
template <class Item>
bool Locked(const Item* item, int price) {
    return item != nullptr && !item->unlocked && item->price == price;
}

}  // namespace

void MenuManager::Buy() {
    ButtonSFX();
    if (LoadPending()) return;
    const std::optional<Purchase> offer = Offer();
    if (!offer) return;
    if (!StillOnSale(*offer)) {
        eng::Log::Warning("Kit menu: there is nothing on this screen to buy");
        return;
    }
    const PromptTexts texts = TextsFor(state);
    // A balance equal to the price is enough: 500 credits buy an item priced 500.
    const bool affordable = PlayerData::currency >= offer->price;
    // A refused offer is not stored, so the refusal prompt has nothing that could be bought.
    runtime_.purchase = affordable ? offer : std::nullopt;
    WirePrompt(affordable);
    if (affordable)
        CreatePromptPanel(kConfirmationTitle, texts.confirmation);
    else
        CreatePromptPanel(kRefusalTitle, texts.refusal);
}

// What the screen offers: the shown car, track or event, or the cart of the shown car.
std::optional<MenuManager::Purchase> MenuManager::Offer() const {
    switch (state) {
        case State::VehicleSelect:
            if (const MenuVehicle* car = CurrentVehicle())
                return Purchase{state, vehicleIndex, car->price};
            break;
        case State::TrackSelect:
            if (const MenuTrack* track = CurrentTrack())
                return Purchase{state, trackIndex, track->price};
            break;
        case State::SpecialEventSelect:
            if (const MenuSpecialEvents* event = CurrentSpecialEvent())
                return Purchase{state, specialEventIndex, event->price};
            break;
        // The cart's price is the sum of its parts, e.g. 500 + 300 + 0 = 800. No car or selection
        // is checked at this point; StillOnSale does that before Buy goes on.
        case State::Customize:
            return Purchase{state, vehicleIndex, bodyColPrice + rimPrice + upgradePrice,
                            selectedColorID, selectedRimID};
        default:
            break;
    }
    return std::nullopt;
}

// The offer as it was made: on the same screen, the item still locked at the same price (the
// same cart for the same car), so a second press of accept, or one after the screen changed,
// buys nothing.
bool MenuManager::StillOnSale(const Purchase& purchase) const {
    if (purchase.state != state) return false;
    switch (purchase.state) {
        case State::VehicleSelect:
            return Locked(At(menuVehicles, purchase.item), purchase.price);
        case State::TrackSelect:
            return Locked(At(menuTracks, purchase.item), purchase.price);
        case State::SpecialEventSelect:
            return Locked(At(menuSpecialEvents, purchase.item), purchase.price);
        // A negative id means that part was not chosen, and a cart with neither colour nor rim is
        // not for sale. The total is worked out afresh: a cart offered at 800 fails if its parts
        // now add up to 900.
        case State::Customize:
            return purchase.item == vehicleIndex && CurrentVehicle() != nullptr &&
                   (purchase.color >= 0 || purchase.rim >= 0) &&
                   purchase.color == selectedColorID && purchase.rim == selectedRimID &&
                   purchase.price == bodyColPrice + rimPrice + upgradePrice;
        default:
            return false;
    }
}

void MenuManager::AcceptPrompt() {
    // The offer is emptied before anything is bought, so a second call finds no purchase and
    // charges nothing.
    const std::optional<Purchase> purchase = std::exchange(runtime_.purchase, std::nullopt);
    if (purchase && StillOnSale(*purchase) && PlayerData::currency >= purchase->price) {
        CompletePurchase(*purchase);
        // Saving comes after CompletePurchase, when the new balance and unlock are already in
        // place.
        LocalSave();
    } else if (purchase) {
        eng::Log::Warning("Kit menu: that purchase is no longer on offer; nothing was bought");
    }
    UpdateUI();
    ClosePromptPanel();
}

// Indexes the lists without a bounds check and charges without looking at the balance, so it
// relies on the caller having just passed StillOnSale and the currency test.
void MenuManager::CompletePurchase(const Purchase& purchase) {
    PlayerData::DeductCurrency(purchase.price);
    switch (purchase.state) {
        case State::VehicleSelect:
            menuVehicles[purchase.item].unlocked = true;
            break;
        case State::TrackSelect:
            menuTracks[purchase.item].unlocked = true;
            break;
        case State::SpecialEventSelect:
            menuSpecialEvents[purchase.item].unlocked = true;
            break;
        case State::Customize:
            // Colour and rim are applied separately, since a cart may hold just one of them; here
            // purchase.item is the car's index.
            if (purchase.color >= 0) ApplyColorCustomization(purchase.color, purchase.item);
            if (purchase.rim >= 0) ApplyRimCustomization(purchase.rim, purchase.item);
            Back();
            break;
        default:
            break;
    }
}

// Sets the two buttons for one of two prompts. A confirmation gets accept and cancel; a refusal
// gets accept alone, which then just closes the panel. The listeners hold a handle and not a raw
// pointer, so a click after the menu is gone does nothing.
void MenuManager::WirePrompt(bool confirmation) {
    const eng::Handle<MenuManager> self(this);
    const auto call = [self](void (MenuManager::*handler)()) {
        return [self, handler] {
            if (MenuManager* menu = self.Get()) (menu->*handler)();
        };
    };
    if (accept) {
        // Listeners add up, so without this the handler of an earlier prompt would run along with
        // the new one.
        accept->OnClick().RemoveAllListeners();
        accept->OnClick().AddListener(
            call(confirmation ? &MenuManager::AcceptPrompt : &MenuManager::ClosePromptPanel));
    }
    if (cancel) {
        cancel->OnClick().RemoveAllListeners();
        if (confirmation) cancel->OnClick().AddListener(call(&MenuManager::ClosePromptPanel));
        // Set both ways, so a cancel button hidden by a refusal comes back for the next
        // confirmation.
        cancel->GetEntity().SetActive(confirmation);
    }
}

// Closing a refused or cancelled cart undoes the preview and empties the cart.
void MenuManager::ClosePromptPanel() {
    // Without this a cancelled offer would stay stored after its prompt was gone.
    runtime_.purchase.reset();
    Show(promptPanel, false);
    RevertCustomizationChanges();
    UpdateUI();
}

void MenuManager::CreatePromptPanel(std::string_view title, std::string_view prompt) {
    SetText(promptTitle, title);
    SetText(promptText, prompt);
    Show(promptPanel, true);
}

}  // namespace Vrek
