/*
 * Checks the settings controls of MenuManager against PlayerPrefs in both directions: stored
 * values reach the controls when the menu wakes, and control changes are written back by the
 * handlers. Tests build the menu through BuildWithControls, which attaches the controls before
 * Wake, so a value meant to be loaded has to be stored before Wake runs. Lists run their handler
 * when their value changes and count their reports in changes_. For the sliders, toggles and name
 * field the tests call the handler themselves.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/vehicles/audio/sound_manager.h"
#include "tests/game/menus/kit_menu_fixture.h"

namespace Vrek::testing {
namespace {

using eng::PlayerPrefs;

class KitSettingsTest : public KitMenuTest {
protected:
    // The settings controls, each counting the changes it reports.
    MenuManager& BuildWithControls() {
        // The controls are attached between Build and Wake so that the menu finds them when it
        // starts; the caller still has to call Wake.
        MenuManager& menu = Build();
        const auto list = [this](const char* name, std::vector<std::string> options) {
            auto& dropdown = eng::Entity::Create(name).AddComponent<eng::Dropdown>();
            dropdown.SetOptions(std::move(options));
            // The listener keeps the bare name pointer, which stays valid because the names passed
            // are string literals. It joins before Wake, so changes made while the menu loads are
            // counted too.
            dropdown.OnValueChanged().AddListener([this, name](int) { ++changes_[name]; });
            return eng::Handle<eng::Dropdown>(&dropdown);
        };
        menu.graphicLevel = list("graphicLevel", {"Low", "Medium", "High"});
        menu.physicsLevel = list("physicsLevel", {"Casual", "Normal", "Pro", "Custom"});
        menu.changeResolution = list("changeResolution", {"Low", "Medium", "High"});
        menu.changeAIDifficulty = list("changeAIDifficulty", {"Easy", "Medium", "Hard"});
        const auto slider = [](const char* name) {
            return eng::Handle<eng::Slider>(&eng::Entity::Create(name).AddComponent<eng::Slider>());
        };
        menu.masterVolume = slider("masterVolume");
        menu.musicVolume = slider("musicVolume");
        const auto toggle = [](const char* name) {
            return eng::Handle<eng::Toggle>(&eng::Entity::Create(name).AddComponent<eng::Toggle>());
        };
        menu.mobileTouchSteer = toggle("mobileTouchSteer");
        menu.mobileTiltSteer = toggle("mobileTiltSteer");
        menu.mobileAutoAcceleration = toggle("mobileAutoAcceleration");
        menu.QelTiltSteer = toggle("QelTiltSteer");
        menu.playerName = &eng::Entity::Create("playerName").AddComponent<eng::InputField>();
        return menu;
    }

    // Reports per list since the last clear, keyed by the list's name. Reading a missing key with
    // [] adds a zero, so a list that never reported counts as 0.
    std::map<std::string, int> changes_;
};

// Each list starts at what is stored, and runs its handler once exactly when that differs from
// the list's own value.
TEST_F(KitSettingsTest, AListsHandlerRunsOnceWhenTheStoredValueDiffers) {
    struct Case {
        const char* what;
        void (*store)();
        const char* list;
        int value;
        int changes;
    };
    // A difficulty is stored as a word and shown as its place among the options, so "Hard" gives
    // 2. An unknown word leaves the list at 0, and with no change there is no report.
    const Case cases[] = {
        {"nothing stored", [] {}, "changeResolution", 0, 0},
        {"a resolution", [] { PlayerPrefs::SetInt("Resolution", 1); }, "changeResolution", 1, 1},
        {"a custom set-up", [] { PlayerPrefs::SetInt("PhysicsLevel", 3); }, "physicsLevel", 3, 1},
        {"hard opponents", [] { PlayerPrefs::SetString("AiDifficulty", "Hard"); },
         "changeAIDifficulty", 2, 1},
        {"a difficulty it does not know", [] { PlayerPrefs::SetString("AiDifficulty", "Mad"); },
         "changeAIDifficulty", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Preferences and counters outlive the menu of the pass before, so both are emptied before
        // the case stores its value.
        PlayerPrefs::DeleteAll();
        changes_.clear();
        c.store();
        MenuManager& menu = BuildWithControls();
        Wake();
        RunFrames(2);
        // A name other than these two falls through to the difficulty list, so a case for a
        // further list needs a branch of its own.
        eng::Dropdown* list = std::string(c.list) == "physicsLevel" ? menu.physicsLevel.Get()
                              : std::string(c.list) == "changeResolution"
                                  ? menu.changeResolution.Get()
                                  : menu.changeAIDifficulty.Get();
        EXPECT_EQ(list->Value(), c.value);
        EXPECT_EQ(changes_[c.list], c.changes);
        eng::Destroy(menu.GetEntity());
        RunFrames(1);
    }
    // This relies on the last case having stored "Mad" and on nothing clearing the preferences
    // after it, so that case must stay last.
    EXPECT_EQ(PlayerPrefs::GetString("AiDifficulty"), "Mad") << "a value it does not know stays";
}

TEST_F(KitSettingsTest, TheHandlersStoreWhatTheControlsSay) {
    MenuManager& menu = BuildWithControls();
    Wake();
    RunFrames(1);
    auto& sound = eng::Entity::Create("Sound").AddComponent<SoundManager>();
    (void)sound;
    // The handler takes no argument and reads the slider, so the value has to be set first. One
    // call then reaches both the stored preference and the listener's volume.
    menu.masterVolume->SetValue(0.3f);
    menu.SetMasterVolFromSlider();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.3f);
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.3f);
    // Setting a list's value is enough to run its handler. Physics and resolution are stored as
    // the index, the difficulty as its word.
    menu.physicsLevel->SetValue(2);
    EXPECT_EQ(PlayerPrefs::GetInt("PhysicsLevel"), 2);
    menu.changeAIDifficulty->SetValue(1);
    EXPECT_EQ(PlayerPrefs::GetString("AiDifficulty"), "Medium");
    menu.changeResolution->SetValue(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Resolution"), 2);
    menu.ToggleTiltControl();
    EXPECT_EQ(PlayerPrefs::GetString("MobileControlType"), "Tilt");
    EXPECT_TRUE(menu.mobileTiltSteer->IsOn());
    EXPECT_FALSE(menu.mobileTouchSteer->IsOn());
    menu.ToggleTouchControl();
    EXPECT_EQ(PlayerPrefs::GetString("MobileControlType"), "Touch");
    // ToggleAutoAccel stores the state the toggle already has, so the toggle is switched on first.
    // QelTiltSteer was never switched on, which is why its handler stores "False".
    menu.mobileAutoAcceleration->SetIsOn(true);
    menu.ToggleAutoAccel();
    EXPECT_EQ(PlayerPrefs::GetString("AutoAcceleration"), "True");
    menu.ToggleQelTiltControl();
    EXPECT_EQ(PlayerPrefs::GetString("TiltSteer"), "False");
}

TEST_F(KitSettingsTest, TheSettingsShowWhatIsStored) {
    PlayerPrefs::SetFloat("MasterVolume", 0.25f);
    PlayerPrefs::SetString("PlayerName", "Robin");
    PlayerPrefs::SetString("MobileControlType", "Tilt");
    PlayerPrefs::SetString("AutoAcceleration", "True");
    MenuManager& menu = BuildWithControls();
    // No frame runs after this, so the controls must show the stored values by the time Wake
    // returns.
    Wake();
    EXPECT_FLOAT_EQ(menu.masterVolume->Value(), 0.25f);
    EXPECT_FLOAT_EQ(menu.musicVolume->Value(), 1.0f) << "1 when missing";
    EXPECT_EQ(menu.playerName->GetText(), "Robin");
    EXPECT_TRUE(menu.mobileTiltSteer->IsOn());
    EXPECT_FALSE(menu.mobileTouchSteer->IsOn());
    EXPECT_TRUE(menu.mobileAutoAcceleration->IsOn());
    // Nothing is stored for this toggle, so it stays off although the control type is "Tilt": the
    // two settings are separate.
    EXPECT_FALSE(menu.QelTiltSteer->IsOn());
}

TEST_F(KitSettingsTest, ATypedNameIsStoredPlain) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Tags go, outer spaces go and 20 letters remain. The limit counts letters, not bytes: the
    // Danish case keeps 20 letters, which take 40 bytes in UTF-8. Trimming also follows the cut,
    // since the first 20 characters of "Twenty letters then a space" end in a space and 19 are
    // stored.
    const Case cases[] = {
        {"  Robin  ", "Robin"},
        {"<b>Ace</b>", "Ace"},
        {"<color=red>Red</color> Baron", "Red Baron"},
        {"A name far longer than twenty letters", "A name far longer th"},
        {"ÆØÅæøåÆØÅæøåÆØÅæøåÆØÅ", "ÆØÅæøåÆØÅæøåÆØÅæøåÆØ"},
        {"Twenty letters then a space", "Twenty letters then"},
        {"<b></b>   ", "Twenty letters then"},  // nothing left: the name before stays
    };
    MenuManager& menu = BuildWithControls();
    Wake();
    // The cases share one menu and run in order, because the last expects the name left by the one
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        menu.playerName->SetText(c.typed);
        menu.SetPlayerNameFromInputField();
        EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.stored);
        EXPECT_EQ(menu.playerName->GetText(), c.stored);
    }
}

TEST_F(KitSettingsTest, TheResolutionIsAShareOfTheNativeSize) {
    eng::Screen::SetDisplaySize(1920, 1080);
    MenuManager& menu = BuildWithControls();
    Wake();
    // Level 0 is half the display, 1920 x 1080 giving 960 x 540. Level 1 is two thirds of the
    // native 1920, not of the 960 now in use, so the shares do not compound.
    menu.SetScreenResolution(0);
    EXPECT_EQ(eng::Screen::Width(), 960);
    EXPECT_EQ(eng::Screen::Height(), 540);
    menu.SetScreenResolution(1);
    EXPECT_EQ(eng::Screen::Width(), 1280);
    menu.SetGraphicsQuality(7);
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicLevel"), 7) << "stored as given";
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(),
              static_cast<int>(eng::QualitySettings::Names().size()) - 1);
}

}  // namespace
}  // namespace Vrek::testing
