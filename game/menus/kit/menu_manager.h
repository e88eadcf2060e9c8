#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/common/car_control.h"
#include "game/race/race_types.h"

namespace eng {
class AsyncOperation;
}

namespace Vrek {

// The kit menu: a flat panel menu for a single driver. The player picks a car, a track or a
// special event, adjusts the race, buys cars, tracks, events, paint and rims with the kit wallet
// (PlayerData), opens the single-driver championship browser and the trophy room, and changes the
// settings. Progress lives in the preferences store; a race is handed to its track scene through
// the preferences store and loaded behind the menu's own loading panel. One class across several
// files: the screen machine and start-up (menu_manager.cpp), the panels (menu_manager_panels.cpp),
// the race set-up and launch (menu_manager_race.cpp), local progress (menu_manager_progress.cpp),
// the settings (menu_manager_settings.cpp), the browsing of the items (menu_manager_items.cpp),
// the customisation (menu_manager_customize.cpp) and the shop (menu_manager_shop.cpp).
class MenuManager : public eng::Component {
public:
    enum class State : int32_t {
        Main = 0,
        VehicleSelect = 1,
        TrackSelect = 2,
        Customize = 3,
        Settings = 4,
        Loading = 5,
        ChampionshipSelect = 6,
        SpecialEventSelect = 7,
        trophyRoom = 9,
        InfoScreen = 10,
        VehicleWin = 11,
    };

    // One car of the garage.
    struct MenuVehicle {
        std::string number;
        std::string name;          // shown, and the suffix of its customisation keys
        std::string resourceName;  // its template under "PlayerVehicles/", and its unlock key
        eng::Handle<eng::Entity> vehicle;  // the model in the menu scene
        int price = 0;
        bool unlocked = false;
        eng::Handle<eng::Material> vehicleBody;
        eng::Handle<eng::Material> VehicleRims;
        eng::Handle<eng::Texture> renderImage;
        eng::Handle<eng::Texture> smallVehicleImage;
        // Targets of the statistics bars, 0 to 1.
        float speed = 0;
        float acceleration = 0;
        float handling = 0;
        float braking = 0;
    };

    struct MenuTrack {
        std::string name;  // also its unlock key
        std::string trackLength;
        std::string trackLocation;
        std::string trackSurface;
        std::string sceneName;
        eng::Handle<eng::Texture> image;
        RaceType raceType = RaceType::Circuit;
        AiDifficulty aiDifficulty = AiDifficulty::Meduim;
        int laps = 3;
        int aiCount = 4;
        int dayornight = 0;  // 0 day, 1 night
        int price = 0;
        bool unlocked = false;
        bool dontUseRedLights = false;
        bool dontGetAgro = false;
        int placeInMenu = 0;
    };

    // A track without location, surface and time of day.
    struct MenuSpecialEvents {
        std::string name;
        std::string trackLength;
        std::string sceneName;
        eng::Handle<eng::Texture> image;
        RaceType raceType = RaceType::Circuit;
        AiDifficulty aiDifficulty = AiDifficulty::Meduim;
        int laps = 3;
        int aiCount = 4;
        int price = 0;
        bool unlocked = false;
        bool dontUseRedLights = false;
        bool dontGetAgro = false;
        int placeInMenu = 0;
    };

    struct CustomizeItem {
        std::string name;
        int ID = 0;  // what its button selects it by, and what its ownership key holds
        int price = 0;
        eng::Handle<eng::Text> priceText;  // on the item's button
        bool unlocked = false;             // owned for the current car
    };

    // The texture an item gives one car.
    struct BodyColorAndRims {
        std::string vehicle_name;
        eng::Handle<eng::Texture> texture;
    };

    // A paint or a set of rims: one texture per car, by the car's place in menuVehicles.
    struct VisualUpgrade : CustomizeItem {
        std::vector<BodyColorAndRims> visualUpgrade;
    };

    // Declared for performance upgrades, which the garage does not sell.
    struct VehicleUpgrade {
        std::string vehicle_name;
        float speed = 0;
        float acceleration = 0;
        float handling = 0;
        float braking = 0;
    };

    // The scene the game hosts the kit menu in.
    static constexpr std::string_view kSceneName = "KitMenu";

    static eng::Handle<MenuManager> instance;

    State state = State::Main;
    State previousState = State::Main;  // where Settings returns to

    // Items, authored with the scene.
    std::vector<MenuVehicle> menuVehicles;
    std::vector<MenuTrack> menuTracks;
    std::vector<MenuSpecialEvents> menuSpecialEvents;
    std::vector<VisualUpgrade> bodyColors;
    std::vector<VisualUpgrade> rims;

    int vehicleIndex = 0;
    int prevVehicleIndex = 0;
    int trackIndex = 0;
    int specialEventIndex = 0;
    // The race-type and difficulty adjusters, shared by all tracks.
    int raceTypeIndex = 1;
    int aiDiffIndex = 1;
    // The next race is the current special event rather than the current track.
    bool specialEvent = false;

    // Settings, set with the scene.
    int maxOpponents = 5;
    int raceTypes = 7;
    bool applyExpensiveGraphicChanges = false;
    bool autoRotateVehicles = true;
    bool rotateVehicleByDrag = true;
    float rotateSpeed = 5;  // degrees per second
    int rotateDir = 1;

    bool firstTimePlayed = false;
    bool upgradedSave = false;  // stored progress existed at creation
    bool wonVehicle = false;    // the won-car panel shows at start

    // The cart.
    int bodyColPrice = 0;
    int rimPrice = 0;
    int upgradePrice = 0;
    int incartCr = 0;
    int selectedColorID = -1;  // index in bodyColors of the previewed paint
    int selectedRimID = -1;    // index in rims
    int selectedUpgradeID = -1;
    // What the car's materials showed before the preview; empty when no preview is pending.
    eng::Handle<eng::Texture> lastColTex;
    eng::Handle<eng::Texture> lastRimTex;

    // Screen panels.
    eng::Handle<eng::Entity> mainPanel;
    eng::Handle<eng::Entity> vehicleSelectPanel;
    eng::Handle<eng::Entity> trackSelectPanel;
    eng::Handle<eng::Entity> customizePanel;
    eng::Handle<eng::Entity> settingsPanel;
    eng::Handle<eng::Entity> loadingPanel;
    eng::Handle<eng::Entity> championshipSelectPanel;
    eng::Handle<eng::Entity> specialEventSelectPanel;
    eng::Handle<eng::Entity> saveGameLoadingPanel;
    eng::Handle<eng::Entity> trophyRoomPanel;
    eng::Handle<eng::Entity> infoPanel;
    eng::Handle<eng::Entity> vehicleWinPanel;
    // Other panels.
    eng::Handle<eng::Entity> vehicleSetupPanel;
    eng::Handle<eng::Entity> promptPanel;
    eng::Handle<eng::Entity> colorsPanel;
    eng::Handle<eng::Entity> vehicleStats;

    // Widgets; each may be absent.
    eng::Handle<eng::Text> playerCurrency;
    eng::Handle<eng::Text> menuState;  // the screen's title
    eng::Handle<eng::Image> loadingBar;
    eng::Handle<eng::Entity> cart;
    eng::Handle<eng::Entity> locked;
    eng::Handle<eng::Text> itemPrice;
    eng::Handle<eng::Entity> nextArrow;
    eng::Handle<eng::Entity> prevArrow;
    eng::Handle<eng::Image> smallVehicle;
    eng::Handle<eng::Image> smallVehicleTrackUI;
    eng::Handle<eng::Image> smallVehicleSpecialEventUI;
    eng::Handle<eng::Image> smallVehicleTrophyRoomUI;
    // The small car image on the championship browser's page.
    eng::Handle<eng::Image> smallVehicleChampionshipUI;

    // Settings controls.
    eng::Handle<eng::InputField> playerName;
    eng::Handle<eng::Slider> masterVolume;
    eng::Handle<eng::Slider> musicVolume;
    eng::Handle<eng::Dropdown> graphicLevel;
    eng::Handle<eng::Dropdown> physicsLevel;
    eng::Handle<eng::Dropdown> changeResolution;
    eng::Handle<eng::Dropdown> changeAIDifficulty;
    eng::Handle<eng::Toggle> mobileTouchSteer;
    eng::Handle<eng::Toggle> mobileTiltSteer;
    eng::Handle<eng::Toggle> mobileAutoAcceleration;
    eng::Handle<eng::Toggle> QelTiltSteer;

    // Car screen.
    eng::Handle<eng::Text> vehicleName;
    eng::Handle<eng::Text> vehicleNumber;
    eng::Handle<eng::Image> renderImage;
    eng::Handle<eng::Entity> selectVehicleButton;
    eng::Handle<eng::Entity> buyVehicleButton;
    eng::Handle<eng::Entity> customizeButton;
    eng::Handle<eng::Image> speed;
    eng::Handle<eng::Image> accel;
    eng::Handle<eng::Image> handling;
    eng::Handle<eng::Image> braking;

    // Track screen.
    eng::Handle<eng::Text> trackName;
    eng::Handle<eng::Text> trackLength;
    eng::Handle<eng::Text> trackLocation;
    eng::Handle<eng::Text> surfaceType;
    eng::Handle<eng::Text> raceType;
    eng::Handle<eng::Text> lapCount;
    eng::Handle<eng::Text> aiCount;
    eng::Handle<eng::Text> aiDifficulty;
    eng::Handle<eng::Text> bestTime;
    eng::Handle<eng::Text> dayornighttext;
    eng::Handle<eng::Image> trackImage;
    eng::Handle<eng::Image> smallTrackImage;
    eng::Handle<eng::Entity> raceButton;
    eng::Handle<eng::Entity> buyTrackButton;

    // Special-event screen.
    eng::Handle<eng::Text> specialEventName;
    eng::Handle<eng::Text> specialEventTrackLength;
    eng::Handle<eng::Text> specialEventRaceType;
    eng::Handle<eng::Text> specialEventLapCount;
    eng::Handle<eng::Text> specialEventAICount;
    eng::Handle<eng::Text> specialEventAIDifficulty;
    eng::Handle<eng::Text> specialEventBestTime;
    eng::Handle<eng::Image> specialEventImage;
    eng::Handle<eng::Entity> specialEventRaceButton;
    eng::Handle<eng::Entity> specialEventBuyTrackButton;

    // The cart's buttons and the confirmation prompt.
    eng::Handle<eng::Entity> apply;
    eng::Handle<eng::Entity> buy;
    eng::Handle<eng::Text> promptTitle;
    eng::Handle<eng::Text> promptText;
    eng::Handle<eng::Button> accept;
    eng::Handle<eng::Button> cancel;

    // Set by the single-driver championship browser when the scene has one: the asset names of
    // the championships bought, stored by the local save. Unset: the save stores none.
    std::function<std::vector<std::string>()> unlockedChampionships;

    // Screen machine and start-up (menu_manager.cpp).
    void Awake() override;
    void Start() override;
    void Update() override;
    void ButtonSFX();
    void VehicleSelect();
    void TrackSelect();
    void SpecialEventSelect();
    void ChampionshipSelect();
    void TrophyRoomSelect();
    void InfoSelect();
    void Customize();
    void Settings();
    void Back();
    void OK();
    void StartVehicleSetup();
    void ExitVehicleSetup();
    // Bound by scenes that show leaderboards, which the game has none of.
    void LoadLeaderboardInfo(std::string_view sceneName);
    void LoadCurrentLeaderboard(std::string_view sceneName);

    // Panels (menu_manager_panels.cpp).
    void UpdateUI();
    void CycleTracks() { UpdateUI(); }
    // A credit amount: thousands separators, no decimals, " Cr" ("100,000 Cr").
    static std::string CreditText(int amount);

    // Race set-up and launch (menu_manager_race.cpp).
    void AdjustRaceType(int val);
    void AdjustLaps(int val);
    void AdjustAiCount(int val);
    void AdjustDayNight(int val);
    void AdjustAiDifficulty(int val);
    void Play();
    void PlaySpecialEvent();
    // The scene the launch loads: the event's, else the track's with "Night" at night; empty when
    // there is no such item.
    std::string RaceSceneName() const;
    bool LoadPending() const { return runtime_.load != nullptr; }

    // Local progress (menu_manager_progress.cpp).
    void LocalSave();
    void LocalLoad();
    void CheckForUnlockedVehiclesAndTracks();
    // The pending race rewards paid into the balance, the items they won unlocked and stored.
    void PayInRaceRewards();

    // Settings (menu_manager_settings.cpp).
    void LoadValues();
    void SetGraphicsQuality(int level);
    void GetGrahicLevelFromDropdown();
    void GetPhysicsLevelFromDropdown();
    void GetAIDifficultyFromDropdown();
    void GetResolutionFromDropdown();
    void SetScreenResolution(int value);
    void SetMasterVolFromSlider();
    void SetMusicVolFromSlider();
    void SetPlayerNameFromInputField();
    void ToggleTouchControl();
    void ToggleTiltControl();
    void ToggleAutoAccel();
    void ToggleQelTiltControl();
    // A typed name as it is stored: rich-text tags dropped, trimmed, at most 20 characters.
    static std::string CleanPlayerName(std::string_view typed);

    // Browsing (menu_manager_items.cpp).
    void NextArrow();
    void PreviousArrow();
    void CycleVehicles();
    void ChooseVehicle();
    void AddPlayerVehicle();
    void RotateVehicle();
    // The statistics bars' step towards the current car's values.
    void MoveStatBars(float frameTime);
    // The car a stored "SelectedVehicle" index stands for: that car when it is unlocked, else the
    // first unlocked car (0 when none is).
    int CheckedVehicleIndex(int stored) const;
    MenuVehicle* CurrentVehicle();
    const MenuVehicle* CurrentVehicle() const;
    MenuTrack* CurrentTrack();
    const MenuTrack* CurrentTrack() const;
    MenuSpecialEvents* CurrentSpecialEvent();
    const MenuSpecialEvents* CurrentSpecialEvent() const;

    // Customisation (menu_manager_customize.cpp).
    void SelectColor(int c);
    void SelectRim(int r);
    void ApplyCustomizationChanges();
    void ApplyColorCustomization(int bodyCol, int tovehicleIndex);
    void ApplyRimCustomization(int rimIndex, int tovehicleIndex);
    void CheckForUnlockedCustomizations();
    void RevertCustomizationChanges();
    void LoadCustomizations();

    // Shop (menu_manager_shop.cpp).
    void Buy();
    void AcceptPrompt();
    void ClosePromptPanel();
    void CreatePromptPanel(std::string_view title, std::string_view prompt);

private:
    // What Buy offered: the screen, the item and its price, checked again when it is accepted.
    struct Purchase {
        State state = State::Main;
        int item = -1;  // the car, track or event; the car for a cart
        int price = 0;
        int color = -1;  // the cart's paint and rim
        int rim = -1;
    };

    struct Runtime {
        std::shared_ptr<eng::AsyncOperation> load;  // the race scene being loaded, if any
        std::optional<Purchase> purchase;
        bool colorPreview = false;  // lastColTex holds the texture to put back
        bool rimPreview = false;
        // The automatic turning of the shown car, paused by a drag on it.
        bool dragging = false;
        bool resumeRotation = false;
        float lastDragX = 0;
        std::set<std::string> reported;  // list indexes already reported out of range
    };

    // Start-up (menu_manager.cpp).
    void ConnectSettingsControls();
    void GoTo(State next);
    void ReadEscape();

    // Panels (menu_manager_panels.cpp).
    void ShowScreenPanels();
    void ShowSmallVehicle(const eng::Handle<eng::Image>& image);
    void ShowVehicleScreen();
    void ShowTrackScreen();
    void ShowSpecialEventScreen();
    void ShowCart();
    void ShowLock(bool itemLocked, int price);

    // Race launch (menu_manager_race.cpp).
    template <class Item>
    bool CanLaunch(const Item* item, std::string_view what, const std::string& scene);
    template <class Item>
    void StoreRaceKeys(const Item& item);
    eng::Routine LoadRaceScene(std::string scene);

    // Browsing (menu_manager_items.cpp).
    void StepArrow(int step);
    void ReportIndex(std::string_view list, int index, size_t size);

    // Customisation (menu_manager_customize.cpp).
    bool Preview(std::vector<VisualUpgrade>& items, int id, bool rim);
    bool ApplyUpgrade(std::vector<VisualUpgrade>& items, int index, int tovehicleIndex, bool rim);
    void RevertPreview(bool rim);

    // Shop (menu_manager_shop.cpp).
    std::optional<Purchase> Offer() const;
    bool StillOnSale(const Purchase& purchase) const;
    void CompletePurchase(const Purchase& purchase);
    void WirePrompt(bool confirmation);

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
