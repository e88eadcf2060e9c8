/*
 * Walks through the garage and shop of MenuManager: browsing cars, choosing one, buying through
 * the prompt, filling and applying the customization cart, and turning the shown car. Tests call
 * the menu's methods in the order a player would reach them, then check the state, the widgets,
 * PlayerPrefs and PlayerData::currency. Build returns a menu that has not woken, so its data can
 * still be altered before Wake, while Start returns one ready for use. Stored preferences outlive
 * a menu, so tests that build one per pass set or clear what they depend on and destroy the menu
 * at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "tests/game/menus/kit_menu_fixture.h"

namespace Vrek::testing {
namespace {

using eng::PlayerPrefs;

// "SelectedVehicle" is shared with the main menu, which writes a car index of a team there: only
// an index naming a car the player owns counts, else the first owned car.
TEST_F(KitMenuTest, AStoredCarCountsOnlyWhenItNamesAnOwnedCar) {
    struct Case {
        const char* what;
        int cars;
        int stored;
        bool ownSecond;
        int expected;
    };
    // Two cars have indexes 0 and 1, so 3 falls back to car 0. Of three cars, index 2 exists but
    // is locked, which gives 0 as well. Index 1 counts once that car is owned. For -1 the answer
    // is 0 even though car 1 is owned, because the first owned car is taken.
    const Case cases[] = {{"past the last of two cars", 2, 3, false, 0},
                          {"a locked car", 3, 2, false, 0},
                          {"an owned car", 3, 1, true, 1},
                          {"below the first", 3, -1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt("SelectedVehicle", c.stored);
        MenuManager& menu = Build(c.cars);
        // Ownership is settled before Wake, so the start can weigh the stored index against it.
        menu.menuVehicles[1].unlocked = c.ownSecond;
        Wake();
        RunFrames(1);
        EXPECT_EQ(menu.vehicleIndex, c.expected);
        // Refreshing the track screen must not bring the raw stored index back, and the small
        // picture there has to belong to the same car.
        menu.state = KitState::TrackSelect;
        menu.UpdateUI();
        EXPECT_EQ(menu.vehicleIndex, c.expected);
        EXPECT_EQ(menu.smallVehicleTrackUI->GetTexture(),
                  menu.menuVehicles[c.expected].smallVehicleImage.Get());
        eng::Destroy(menu.GetEntity());
        RunFrames(1);
    }
}

TEST_F(KitMenuTest, TheArrowsWrapRoundTwoCarsAndShowOnlyTheCurrentOne) {
    MenuManager& menu = Start(2);
    menu.VehicleSelect();
    // From the last of two cars, next goes from 1 to 0, and previous then goes from 0 back to 1.
    // prevVehicleIndex holds the car just left.
    menu.vehicleIndex = 1;
    menu.NextArrow();
    EXPECT_EQ(menu.vehicleIndex, 0);
    EXPECT_EQ(menu.prevVehicleIndex, 1);
    EXPECT_TRUE(Shown(menu.menuVehicles[0].vehicle));
    EXPECT_FALSE(Shown(menu.menuVehicles[1].vehicle));
    menu.PreviousArrow();
    EXPECT_EQ(menu.vehicleIndex, 1);
    EXPECT_FALSE(Shown(menu.menuVehicles[0].vehicle));
    EXPECT_EQ(menu.renderImage->GetTexture(), menu.menuVehicles[1].renderImage.Get());
    EXPECT_EQ(TextOf(menu.vehicleName), "Car B");
    // Car 1 is still locked, so the screen offers its price and the buy button and hides selecting
    // and customizing.
    EXPECT_EQ(TextOf(menu.itemPrice), "40,000 Cr");
    EXPECT_TRUE(Shown(menu.locked));
    EXPECT_TRUE(Shown(menu.buyVehicleButton));
    EXPECT_FALSE(Shown(menu.selectVehicleButton));
    EXPECT_FALSE(Shown(menu.customizeButton));
    // Back forgets the browsing: the chosen car is the current one again.
    menu.Back();
    EXPECT_EQ(menu.vehicleIndex, 0);
}

TEST_F(KitMenuTest, ChoosingACarStoresItAndGoesBackToTheMainScreen) {
    MenuManager& menu = Start();
    // Car 1 stays locked and car 2 is owned, so the first arrow step leads to a refusal and the
    // second to a successful choice.
    menu.menuVehicles[2].unlocked = true;
    menu.VehicleSelect();
    menu.NextArrow();
    menu.ChooseVehicle();
    EXPECT_EQ(menu.state, KitState::VehicleSelect) << "a locked car cannot be chosen";
    // Checked before the second choice, which writes this key; a refusal must leave nothing
    // stored.
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedVehicle"));
    menu.NextArrow();
    menu.ChooseVehicle();
    EXPECT_EQ(menu.state, KitState::Main);
    // One choice writes two keys: the index under "SelectedVehicle" and the car's own name under
    // "PlayerVehicle".
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicle"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerVehicle"), "KitCar2");
    EXPECT_TRUE(LogContains("Player Vehicle Added through AddPlayerVehicle: KitCar2"));
    EXPECT_EQ(menu.vehicleIndex, 2);
    EXPECT_EQ(menu.smallVehicle->GetTexture(), menu.menuVehicles[2].smallVehicleImage.Get());
}

// A balance of exactly the price buys; one credit less is refused, and its prompt only closes.
TEST_F(KitMenuTest, ACarIsBoughtAtItsPriceAndRefusedOneCreditShort) {
    for (const int balance : {kCarPrice - 1, kCarPrice}) {
        SCOPED_TRACE(balance);
        // A purchase is stored, so each pass begins with empty preferences and car 1 locked again.
        PlayerPrefs::DeleteAll();
        MenuManager& menu = Start();
        // Set after Start, so that the balance Buy compares is the one under test, whatever the
        // start did to it.
        PlayerData::currency = balance;
        menu.VehicleSelect();
        menu.NextArrow();
        menu.Buy();
        EXPECT_TRUE(Shown(menu.promptPanel));
        const bool affordable = balance >= kCarPrice;
        EXPECT_EQ(TextOf(menu.promptTitle), affordable ? "CONFIRM ACTION" : "NOT ENOUGH CURRENCY");
        EXPECT_EQ(TextOf(menu.promptText),
                  affordable ? "Do you really want to purchase this vehicle?"
                             : "You do not have enough currency to buy this vehicle");
        // Both outcomes share one panel and one accept button. Only the confirmation offers
        // cancel, as a refusal leaves nothing to decide.
        EXPECT_EQ(menu.cancel->GetEntity().ActiveSelf(), affordable);
        menu.accept->OnClick().Invoke();
        EXPECT_FALSE(Shown(menu.promptPanel));
        EXPECT_EQ(menu.menuVehicles[1].unlocked, affordable);
        EXPECT_EQ(PlayerData::currency, affordable ? 0 : balance);
        EXPECT_EQ(PlayerPrefs::GetInt("KitCar1"), affordable ? 1 : 0);
        // The default of -1 tells a missing key from a stored 0: a purchase at the exact price
        // saves a balance of 0, while a refusal does not write the key at all.
        EXPECT_EQ(PlayerPrefs::GetInt("Currency", -1), affordable ? 0 : -1);
        eng::Destroy(menu.GetEntity());
        RunFrames(1);
    }
}

TEST_F(KitMenuTest, TheOtherScreensAskInTheirOwnWords) {
    struct Case {
        KitState state;
        const char* confirmation;
        const char* refusal;
    };
    const Case cases[] = {
        {KitState::TrackSelect, "Do you really want to purchase this track?",
         "You do not have enough currency to buy this track"},
        {KitState::SpecialEventSelect, "Do you really want to purchase this event?",
         "You do not have enough currency to buy this event"},
    };
    MenuManager& menu = Start();
    // State and indexes are assigned directly, so Buy has to find the item from them alone,
    // without TrackSelect or an arrow having run.
    menu.trackIndex = 1;
    menu.specialEventIndex = 1;
    for (const Case& c : cases) {
        // The same price serves the track and the event: exactly kTrackPrice asks for
        // confirmation, one credit less is refused. The prompt is closed, never accepted, so the
        // item is still unbought for the second balance.
        for (const int balance : {kTrackPrice, kTrackPrice - 1}) {
            menu.state = c.state;
            PlayerData::currency = balance;
            menu.Buy();
            EXPECT_EQ(TextOf(menu.promptText), balance >= kTrackPrice ? c.confirmation : c.refusal);
            menu.ClosePromptPanel();
        }
    }
    menu.state = KitState::InfoScreen;
    // Resets the title left over from the loop, so that a prompt opened by the next Buy would
    // show.
    menu.promptTitle->SetText("");
    menu.Buy();
    EXPECT_EQ(TextOf(menu.promptTitle), "") << "nothing to buy on the info screen";
}

// A second accept, or one after the screen changed, buys nothing more.
TEST_F(KitMenuTest, APurchaseIsPaidOnce) {
    MenuManager& menu = Start();
    PlayerData::currency = 100000;
    menu.TrackSelect();
    menu.NextArrow();
    menu.Buy();
    menu.AcceptPrompt();
    // The first accept used up the pending purchase, so this one finds nothing to pay for and the
    // balance drops by one kTrackPrice, not two.
    menu.AcceptPrompt();
    EXPECT_EQ(PlayerData::currency, 100000 - kTrackPrice);
    EXPECT_TRUE(menu.menuTracks[1].unlocked);

    menu.VehicleSelect();
    menu.NextArrow();
    menu.Buy();
    menu.state = KitState::TrackSelect;  // Escape went back under the prompt
    menu.AcceptPrompt();
    // The prompt was opened for a car, but the state now names the track screen, so accepting buys
    // neither. The balance still lacks only the price of the earlier track.
    EXPECT_FALSE(menu.menuVehicles[1].unlocked);
    EXPECT_EQ(PlayerData::currency, 100000 - kTrackPrice);
}

TEST_F(KitMenuTest, TheCartShowsWhatTheSelectionCosts) {
    struct Case {
        const char* what;
        bool ownPaint;
        int paint;  // the ID selected, -1 none
        int rim;
        const char* price;
        bool apply;
        bool buy;
    };
    // Apply is offered for a cart that holds something and costs nothing, buy for one that costs
    // credits, and an empty cart gets neither. Prices add up: 2,500 for the paint and 1,500 for
    // the rims make 4,000. An owned paint adds 0.
    const Case cases[] = {
        {"nothing selected", false, -1, -1, "0 Cr", false, false},
        {"a free paint", false, 10, -1, "0 Cr", true, false},
        {"an owned paint", true, 11, -1, "0 Cr", true, false},
        {"a paint to buy", false, 11, -1, "2,500 Cr", false, true},
        {"a paint and rims", false, 11, 11, "4,000 Cr", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // The ownership key joins the item's ID and the car's name, here ID 11 and "Car A". It is
        // written before Start so that the menu loads the paint as owned.
        if (c.ownPaint) PlayerPrefs::SetInt("BodyColor11Car A", 1);
        MenuManager& menu = Start();
        menu.VehicleSelect();
        menu.Customize();
        // Without a selection the call is skipped altogether, so the cart stays as Customize left
        // it.
        if (c.paint >= 0) menu.SelectColor(c.paint);
        if (c.rim >= 0) menu.SelectRim(c.rim);
        EXPECT_EQ(TextOf(menu.itemPrice), c.price);
        EXPECT_EQ(Shown(menu.apply), c.apply);
        EXPECT_EQ(Shown(menu.buy), c.buy);
        // The item's own label follows ownership, not the cart: it reads "Owned" or the price
        // whether or not the paint is selected.
        EXPECT_EQ(TextOf(menu.bodyColors[1].priceText), c.ownPaint ? "Owned" : "2,500");
        eng::Destroy(menu.GetEntity());
        RunFrames(1);
    }
}

// Paint and rims bought together: one payment, both owned and applied, the four keys stored, and
// the car screen again showing the new paint.
TEST_F(KitMenuTest, APaintAndRimsAreBoughtTogetherOnce) {
    MenuManager& menu = Start();
    // At the prices of the cart test above, 10,000 less 2,500 and 1,500 leaves 6,000.
    PlayerData::currency = 10000;
    menu.VehicleSelect();
    menu.Customize();
    menu.SelectColor(11);
    menu.SelectRim(11);
    menu.Buy();
    EXPECT_EQ(TextOf(menu.promptText), "Do you really want to make this purchase?");
    menu.AcceptPrompt();
    EXPECT_EQ(PlayerData::currency, 10000 - kPaintPrice - kRimPrice);
    // Ownership keys carry the item's ID, 11, while the "Current" keys hold its place in the list,
    // 1. Mixing the two up would point outside a list of two paints.
    EXPECT_EQ(PlayerPrefs::GetInt("BodyColor11Car A"), 1);
    // The two adjacent literals join into the single key "CurrentBodyColorCar A".
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentBodyColor"
                                  "Car A"),
              1);
    EXPECT_EQ(PlayerPrefs::GetInt("VehicleRim11Car A"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentRimCar A"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 10000 - kPaintPrice - kRimPrice);
    EXPECT_EQ(menu.state, KitState::VehicleSelect);
    // After the purchase the previewed textures stay on the car instead of giving way to the stock
    // ones.
    EXPECT_EQ(BodyTexture(0), Texture("Paint1On0").Get());
    EXPECT_EQ(RimTexture(0), Texture("Rim1On0").Get());
    menu.Customize();
    EXPECT_TRUE(menu.bodyColors[1].unlocked);
    EXPECT_EQ(TextOf(menu.bodyColors[1].priceText), "Owned");
}

TEST_F(KitMenuTest, BackFromCustomizeUndoesThePreviewAndEmptiesTheCart) {
    MenuManager& menu = Start();
    menu.VehicleSelect();
    menu.Customize();
    menu.SelectColor(11);
    menu.SelectColor(10);  // a second preview keeps the texture from before the first
    EXPECT_EQ(BodyTexture(0), Texture("Paint0On0").Get());
    menu.Back();
    EXPECT_EQ(menu.state, KitState::VehicleSelect);
    // Getting the stock texture back, and not that of paint 11, shows that the second preview did
    // not overwrite the one kept for undoing.
    EXPECT_EQ(BodyTexture(0), Texture("KitCar0BodyStock").Get());
    EXPECT_EQ(menu.incartCr, 0);
    EXPECT_EQ(menu.selectedColorID, -1);
    EXPECT_FALSE(menu.lastColTex);
}

TEST_F(KitMenuTest, AFreeCartIsAppliedAndKeptAcrossARestart) {
    MenuManager& menu = Start();
    menu.VehicleSelect();
    menu.Customize();
    // ID 10 is the free paint at place 0, so applying needs no prompt and stores 0 as the current
    // paint.
    menu.SelectColor(10);
    menu.ApplyCustomizationChanges();
    EXPECT_EQ(menu.state, KitState::VehicleSelect);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentBodyColorCar A"), 0);

    // Built again, the car starts from its stock paint.
    eng::Destroy(menu.GetEntity());
    RunFrames(1);
    Start();
    EXPECT_EQ(BodyTexture(0), Texture("Paint0On0").Get()) << "applied again at the start";
}

TEST_F(KitMenuTest, ACartThatCostsCreditsIsNotAppliedForFree) {
    MenuManager& menu = Start();
    menu.VehicleSelect();
    menu.Customize();
    // Paint 11 is neither free nor owned here, so applying must leave the customize screen open
    // and record no ownership.
    menu.SelectColor(11);
    menu.ApplyCustomizationChanges();
    EXPECT_EQ(menu.state, KitState::Customize);
    EXPECT_FALSE(PlayerPrefs::HasKey("BodyColor11Car A"));
}

// An item without a texture for the car: the preview and the apply log it and keep the texture
// the car has; the keys are stored as ever.
TEST_F(KitMenuTest, AMissingTextureKeepsTheCarsOwn) {
    // The textures are taken away before Wake, in two ways: paint 0 loses its whole list of
    // upgrades, while rims 1 keep an entry for the first car that has no texture. Both have to
    // count as missing.
    MenuManager& menu = Build();
    menu.bodyColors[0].visualUpgrade.clear();
    menu.rims[1].visualUpgrade[0].texture = {};
    Wake();
    RunFrames(1);
    menu.VehicleSelect();
    menu.Customize();
    menu.SelectColor(10);
    EXPECT_TRUE(LogContains(
        eng::LogLevel::Info,
        "You haven't properly configured color customizations for this vehicle! Ensure you have "
        "assigned a material for your vehicle and the index [0] of this customization exists or "
        "isn't null."));
    EXPECT_EQ(BodyTexture(0), Texture("KitCar0BodyStock").Get());
    // The first argument is the place in the list, not the ID: 0 is paint 10 and 1 is rims 11,
    // which is why the rim message names index [1].
    menu.ApplyColorCustomization(0, 0);
    menu.ApplyRimCustomization(1, 0);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error,
                            "You haven't properly configured rim customizations for this vehicle! "
                            "Ensure you have assigned a material for your vehicle and the index "
                            "[1] of this customization exists or isn't null."));
    EXPECT_EQ(BodyTexture(0), Texture("KitCar0BodyStock").Get());
    EXPECT_EQ(RimTexture(0), Texture("KitCar0RimsStock").Get());
    EXPECT_EQ(PlayerPrefs::GetInt("BodyColor10Car A"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentRimCar A"), 1);
}

TEST_F(KitMenuTest, AStoredPaintOutsideTheListIsSkipped) {
    // The list holds two paints, places 0 and 1, so 7 names none. The start logs it, leaves the
    // second car in stock paint and still reaches the main screen.
    PlayerPrefs::SetInt("CurrentBodyColorCar B", 7);
    MenuManager& menu = Start();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "7 is outside bodyColors, which holds 2"));
    EXPECT_EQ(BodyTexture(1), Texture("KitCar1BodyStock").Get());
    EXPECT_EQ(menu.state, KitState::Main);
}

TEST_F(KitMenuTest, ALockedCarCannotBeCustomised) {
    MenuManager& menu = Start();
    menu.VehicleSelect();
    // One step from the first car lands on car 1, which is locked at the start.
    menu.NextArrow();
    menu.Customize();
    EXPECT_EQ(menu.state, KitState::VehicleSelect);
}

TEST_F(KitMenuTest, TheStatisticsBarsConvergeOnTheCarsValues) {
    MenuManager& menu = Start();
    menu.VehicleSelect();
    // The bar starts full and moves part of the way each frame, so after one frame it lies
    // strictly between the target of 0.2 and 1.
    RunFrames(1);
    const float first = menu.speed->FillAmount();  // from a full bar
    EXPECT_LT(first, 1.0f);
    EXPECT_GT(first, 0.2f);
    RunSeconds(3);
    EXPECT_NEAR(menu.speed->FillAmount(), 0.2f, 1e-3f);
    EXPECT_NEAR(menu.handling->FillAmount(), 0.9f, 1e-3f);
    // The same bars are given new targets without a reset, so speed now climbs from 0.2 to 0.4.
    menu.NextArrow();
    RunSeconds(3);
    EXPECT_NEAR(menu.speed->FillAmount(), 0.4f, 1e-3f) << "towards the next car";
}

// The shown car turns on its own; a drag on it turns it by hand, and it turns on afterwards
// towards the side of the screen the pointer was let go on.
TEST_F(KitMenuTest, TheShownCarTurnsAndADragOnItTurnsItByHand) {
    eng::Entity& cameraObject = eng::Entity::Create("Main Camera");
    cameraObject.SetTag(eng::Camera::kMainCameraTag);
    const eng::Camera& camera = cameraObject.AddComponent<eng::Camera>();
    MenuManager& menu = Build();
    eng::Transform& model = menu.menuVehicles[0].vehicle->GetTransform();
    model.SetPosition({0, 0, 8});
    // The box gives a press on the screen something to hit, so that it counts as a drag on this
    // car.
    menu.menuVehicles[0].vehicle->AddComponent<eng::BoxCollider>().SetSize({2, 1, 4});
    Wake();
    RunFrames(1);
    const float before = model.EulerAngles().y;
    RunSeconds(1);
    // DeltaAngle gives the signed shorter difference, so the check holds even when the angle
    // passes 360 within the second.
    EXPECT_NEAR(eng::Mathf::DeltaAngle(before, model.EulerAngles().y), 5, 0.2f) << "5 deg/s";

    const eng::Vec3 centre = camera.WorldToScreenPoint({0, 0, 8});
    eng::Input::FeedMousePosition({centre.x, centre.y});
    eng::Input::FeedMouseButton(0, true);
    RunFrames(1);
    EXPECT_FALSE(menu.autoRotateVehicles) << "paused while dragged";
    // Read after the frame of the press, so that only the pointer movement that follows is
    // measured.
    const float held = model.EulerAngles().y;
    // Moving 40 pixels to the left turns the car by +20 degrees, half a degree per pixel with the
    // sign reversed.
    eng::Input::FeedMousePosition({centre.x - 40, centre.y});
    RunFrames(1);
    EXPECT_NEAR(eng::Mathf::DeltaAngle(held, model.EulerAngles().y), 20, 0.01f);
    // The pointer is still 40 pixels left of the car's centre when the button goes up, and that
    // side decides rotateDir.
    eng::Input::FeedMouseButton(0, false);
    RunFrames(1);
    EXPECT_TRUE(menu.autoRotateVehicles);
    EXPECT_EQ(menu.rotateDir, 1) << "let go in the left half";
}

}  // namespace
}  // namespace Vrek::testing
