/*
 * Checks how the option pages turn stored values into markers, labels and engine settings, and how
 * changes are written back to PlayerPrefs. On starting, the menu applies the stored values or
 * their defaults; the setters then store, apply and mark a value in one call, while steering
 * assist waits for an explicit save. The native size has to be known before the menu starts,
 * because the resolution is worked out from it. The audio tests add a sound manager, whose
 * switches the toggles follow each frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/common/pref_keys.h"
#include "game/menus/main_menu.h"
#include "game/menus/screen_size.h"
#include "game/shell/native_screen_resolution.h"
#include "game/vehicles/audio/sound_manager.h"
#include "tests/game/menus/menu_fixture.h"

namespace Vrek::testing {
namespace {

namespace keys = game::keys;

// Base of the settings tests: the menu fixture plus a known native screen size. The derived
// fixture for audio adds the sound manager on top.
class SettingsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        native_ = &eng::Entity::Create("Native").AddComponent<Qel::NativeScreenResolution>();
        // The sizes expected in the tests below follow from this one: 2400 x 1080 in full, 1600 x
        // 720 at two thirds, and a width of 1200 at half.
        native_->screenSize = {2400, 1080};
    }

    // Compares the marker's texture with the menu's tick image, so false means any other picture,
    // normally the cross. It reads the fixture's menu and can be used once a menu has been built.
    bool IsTick(const eng::Handle<eng::Image>& marker) const {
        return marker->GetTexture() == menu_->tickImage.Get();
    }

    Qel::NativeScreenResolution* native_ = nullptr;
};

// The four levels are written at the first start, but the two switches are shown as on without
// being stored. Whoever reads a switch later has to take a missing key as on too.
TEST_F(SettingsTest, ANewInstallationStoresTheFourLevelsAndShowsBothSwitchesOn) {
    MainMenu& menu = StartMenu();
    // The fallback of -1 separates a stored value from a missing key, above all for the damage
    // levels, whose default is 0.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("GraphicLevel", -1), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Resolution", -1), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("EngineDamage", -1), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("WheelDamage", -1), 0);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("RearViewEnabled"));
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("InRaceStandings"));
    EXPECT_TRUE(menu.rearviewEnabled);
    EXPECT_TRUE(menu.inRaceStandings);
    // The label names what a press would do, not the present state: a mirror that is on reads
    // DISABLE.
    EXPECT_EQ(menu.rearViewMirrorText->GetText(), "DISABLE REAR VIEW MIRROR");
    EXPECT_EQ(menu.inRaceStandingsText->GetText(), "DISABLE IN-RACE STANDINGS");
    EXPECT_TRUE(IsTick(menu.rearViewMirrorTickCross));
    EXPECT_EQ(menu.rearViewMirrorTickCross->GetColor(), (eng::Color{0, 1, 0.21960784f, 1}));
    EXPECT_TRUE(IsTick(menu.qualityHighTick));
    EXPECT_FALSE(IsTick(menu.qualityLowTick));
    EXPECT_EQ(menu.qualityLowTick->GetColor(), (eng::Color{1, 0, 0, 1}));
    EXPECT_TRUE(IsTick(menu.engineLowTick));
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(eng::Screen::Width(), 2400);
    EXPECT_EQ(eng::Screen::Height(), 1080);
    EXPECT_FLOAT_EQ(menu.steeringAssistanceSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(menu.musicVolumeSlider->Value(), 0.5f);
}

// The option keys the race reads, with what a reader takes when they are missing.
TEST_F(SettingsTest, TheSharedKeysAreSpelledAsStored) {
    // Ties each shared constant to its literal spelling. Renaming a key would make existing
    // installations lose the setting, and the other tests here write the literals, so both have to
    // agree.
    struct Key {
        std::string_view key;
        const char* spelled;
    };
    for (const Key& k :
         {Key{keys::kInRaceStandings, "InRaceStandings"},
          Key{keys::kRearViewEnabled, "RearViewEnabled"}, Key{keys::kEngineDamage, "EngineDamage"},
          Key{keys::kWheelDamage, "WheelDamage"}, Key{keys::kSteeringAssist, "SteeringAssist"},
          Key{keys::kPhysicsLevel, "PhysicsLevel"}, Key{keys::kAiDifficulty, "AiDifficulty"},
          Key{keys::kTiltSteer, "TiltSteer"}, Key{keys::kMobileControlType, "MobileControlType"},
          Key{keys::kAutoAcceleration, "AutoAcceleration"},
          Key{keys::kMasterVolume, "MasterVolume"}, Key{keys::kMusicVolume, "MusicVolume"},
          Key{keys::kMusicOn, "MusicOn"}, Key{keys::kSfxOn, "SFXOn"},
          Key{keys::kGraphicLevel, "GraphicLevel"}, Key{keys::kResolution, "Resolution"}})
        EXPECT_EQ(k.key, k.spelled);
    // These are the values a reader falls back on. They match what a new installation stores or
    // shows, so the race and the menu agree even before the player has changed anything.
    EXPECT_EQ(keys::kDefaultInRaceStandings, 1);
    EXPECT_EQ(keys::kDefaultRearViewEnabled, 1);
    EXPECT_EQ(keys::kDefaultEngineDamage, 0);
    EXPECT_EQ(keys::kDefaultWheelDamage, 0);
    EXPECT_FLOAT_EQ(keys::kDefaultSteeringAssist, 0.5f);
    EXPECT_EQ(keys::kDefaultGraphicLevel, 2);
    EXPECT_EQ(keys::kDefaultResolution, 2);
}

TEST_F(SettingsTest, StoredSettingsAreShownAndStoredAgain) {
    eng::PlayerPrefs::SetInt("RearViewEnabled", 0);
    // Deliberately neither 0 nor 1, to show that the value is tested for being non-zero and not
    // for being equal to 1.
    eng::PlayerPrefs::SetInt("InRaceStandings", 5);
    eng::PlayerPrefs::SetInt("GraphicLevel", 1);
    eng::PlayerPrefs::SetInt("Resolution", 0);
    eng::PlayerPrefs::SetInt("EngineDamage", 2);
    eng::PlayerPrefs::SetInt("WheelDamage", 1);
    eng::PlayerPrefs::SetFloat("SteeringAssist", 0.8f);
    eng::PlayerPrefs::SetFloat("MusicVolume", 0.3f);
    MainMenu& menu = StartMenu();
    EXPECT_FALSE(menu.rearviewEnabled);
    EXPECT_EQ(menu.rearViewMirrorText->GetText(), "ENABLE REAR VIEW MIRROR");
    EXPECT_FALSE(IsTick(menu.rearViewMirrorTickCross));
    EXPECT_TRUE(menu.inRaceStandings) << "any value but 0 is on";
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(IsTick(menu.qualityMedTick));
    EXPECT_EQ(eng::Screen::Width(), 1200);
    EXPECT_TRUE(IsTick(menu.resolutionLowTick));
    EXPECT_TRUE(IsTick(menu.engineHighTick));
    EXPECT_TRUE(IsTick(menu.wheelMedTick));
    EXPECT_FLOAT_EQ(menu.steeringAssistanceSlider->Value(), 0.8f);
    EXPECT_FLOAT_EQ(menu.musicVolumeSlider->Value(), 0.3f);
}

TEST_F(SettingsTest, TheSwitchesStoreZeroAndOne) {
    MainMenu& menu = StartMenu();
    // The call takes no value and flips the present one, so from the default it stores 0 first and
    // 1 the second time. Label and marker change with it.
    menu.EnableRearView();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RearViewEnabled", -1), 0);
    EXPECT_EQ(menu.rearViewMirrorText->GetText(), "ENABLE REAR VIEW MIRROR");
    EXPECT_FALSE(IsTick(menu.rearViewMirrorTickCross));
    menu.EnableRearView();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RearViewEnabled", -1), 1);
    EXPECT_EQ(menu.rearViewMirrorText->GetText(), "DISABLE REAR VIEW MIRROR");
    menu.EnableInRaceStandings();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("InRaceStandings", -1), 0);
    EXPECT_EQ(menu.inRaceStandingsText->GetText(), "ENABLE IN-RACE STANDINGS");
}

// Out-of-range levels are stored as given for the readers to judge; the engine gets the nearest
// level it has, and the markers stay as they were.
TEST_F(SettingsTest, LevelsOutsideZeroToTwoAreStoredAsGivenAndAppliedClamped) {
    MainMenu& menu = StartMenu();
    // Puts the engine marker on the middle level first, away from its default. The later -3 then
    // has to leave that tick in place, which couldn't be told from a reset to the default if the
    // marker had stayed on low.
    menu.SetEngineDamage(1);
    menu.SetGraphicsQuality(7);
    menu.SetEngineDamage(-3);
    menu.SetWheelDamage(9);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("GraphicLevel"), 7);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("EngineDamage"), -3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("WheelDamage"), 9);
    // 7 is brought down to the highest level, 2, and -1 below is brought up to 0, while the stored
    // number stays as it was given.
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(IsTick(menu.qualityHighTick)) << "markers unchanged";
    EXPECT_TRUE(IsTick(menu.engineMedTick));
    EXPECT_TRUE(IsTick(menu.wheelLowTick));
    menu.SetGraphicsQuality(-1);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 0);
}

TEST_F(SettingsTest, ResolutionsAreFractionsOfTheNativeSize) {
    struct Case {
        int setting;
        eng::Vec2 native;
        ScreenSize expected;
    };
    // Setting 1 takes two thirds and 0 takes half, both cut down to whole pixels: 1280 gives 853.3
    // and so 853, and 1081 x 2401 gives 540 x 1200. Setting 2 and values outside the range, such
    // as 5, keep the native size.
    for (const Case& c : {Case{1, {2400, 1080}, {1600, 720}}, Case{0, {1081, 2401}, {540, 1200}},
                          Case{2, {1920, 1080}, {1920, 1080}}, Case{5, {1920, 1080}, {1920, 1080}},
                          Case{1, {1280, 720}, {853, 480}}}) {
        EXPECT_EQ(ScreenSizeFor(c.setting, c.native), c.expected) << c.setting;
    }
}

// Every change starts again from the native size, so visits never shrink it step by step.
TEST_F(SettingsTest, ResolutionChangesNeverCompound) {
    MainMenu& menu = StartMenu();
    // If each change started from the current width, the second round would take two thirds of
    // 1600 and give 1066.
    for (int i = 0; i < 3; ++i) {
        menu.SetScreenResolution(1);
        EXPECT_EQ(eng::Screen::Width(), 1600);
        EXPECT_EQ(eng::Screen::Height(), 720);
    }
    menu.SetScreenResolution(4);
    EXPECT_EQ(eng::Screen::Width(), 2400);
    EXPECT_TRUE(IsTick(menu.resolutionHighTick)) << "any other value shows High";
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Resolution"), 4);
}

TEST_F(SettingsTest, APhoneFillsItsScreenAndADesktopWindowKeepsItsMode) {
    MainMenu& menu = StartMenu();
    // Starts from a window, so that keeping the mode can be seen: the resolution changes to half
    // the native width but the screen doesn't become full.
    eng::Screen::SetResolution(800, 600, false);
    menu.SetScreenResolution(0);
    EXPECT_FALSE(eng::Screen::FullScreen());
    EXPECT_EQ(eng::Screen::Width(), 1200);
    eng::Application::SetPlatformForTesting(eng::RuntimePlatform::Android);
    menu.SetScreenResolution(1);
    // The platform is put back right after the one call that needs it, before the checks, so that
    // the override doesn't reach later code.
    eng::Application::SetPlatformForTesting(eng::RuntimePlatform::Linux);
    EXPECT_TRUE(eng::Screen::FullScreen());
    EXPECT_EQ(eng::Screen::Width(), 1600);
}

// Two settings sharing one marker show which of them was applied last.
TEST_F(SettingsTest, InitialSettingsAppliesItsStepsInOrder) {
    using Marker = eng::Handle<eng::Image> MainMenu::*;
    // One setting and the marker it paints, with one stored value that makes it a tick and one
    // that makes it a cross. The level settings use their low marker, which 0 ticks and 1 crosses.
    struct Step {
        Marker marker;
        const char* key;
        int ticked;  // the stored value that shows a tick on this marker
        int crossed;
    };
    const std::vector<Step> steps = {
        {&M::rearViewMirrorTickCross, "RearViewEnabled", 1, 0},
        {&M::inRaceStandingsTickCross, "InRaceStandings", 1, 0},
        {&M::qualityLowTick, "GraphicLevel", 0, 1},
        {&M::resolutionLowTick, "Resolution", 0, 1},
        {&M::engineLowTick, "EngineDamage", 0, 1},
        {&M::wheelLowTick, "WheelDamage", 0, 1},
    };
    MainMenu& menu = StartMenu();
    // Takes neighbours in pairs. Six steps give five pairs, and if each step comes before the
    // next, the whole order is fixed.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const Step& earlier = steps[i];
        const Step& later = steps[i + 1];
        SCOPED_TRACE(::testing::Message() << earlier.key << " before " << later.key);
        const eng::Handle<eng::Image> own = menu.*later.marker;
        // Both settings now paint the same image, so the one applied last decides what it shows.
        // The later setting's own handle is kept above and put back after the pair, because that
        // setting is the earlier one of the next pair.
        menu.*later.marker = menu.*earlier.marker;
        // The two settings always ask for opposite pictures. In the first round the rear view is
        // stored as 0 and the standings as 1, so a tick proves that the standings came last; the
        // second round swaps the values, so a marker that never changes can't pass.
        for (const bool laterTicks : {true, false}) {
            eng::PlayerPrefs::SetInt(earlier.key, laterTicks ? earlier.crossed : earlier.ticked);
            eng::PlayerPrefs::SetInt(later.key, laterTicks ? later.ticked : later.crossed);
            menu.InitialSettings();
            EXPECT_EQ(IsTick(menu.*earlier.marker), laterTicks);
        }
        menu.*later.marker = own;
    }
}

TEST_F(SettingsTest, SteeringAssistIsStoredOnlyBySaving) {
    MainMenu& menu = StartMenu();
    menu.ControlAssistanceOptions();
    menu.steeringAssistanceSlider->SetValue(0.2f);
    menu.Back();
    EXPECT_EQ(menu.state, State::Main);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("SteeringAssist"));
    // The slider isn't touched on this second visit. The value saved is the 0.2 left from the
    // first one, which Back neither stored nor reset.
    menu.ControlAssistanceOptions();
    menu.SaveAssistanceSettings();
    EXPECT_EQ(menu.state, State::Main);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("SteeringAssist", -1), 0.2f);
}

class AudioSettingsTest : public SettingsTest {
protected:
    // The sound manager is created before the menu in each of these tests, so it is already there
    // when the menu starts.
    void SetUp() override {
        SettingsTest::SetUp();
        sound_ = &eng::Entity::Create("SoundManager").AddComponent<SoundManager>();
    }

    // The music toggle on a canvas, so a click reaches it as a player's would.
    void PutTogglesOnACanvas(MainMenu& menu) {
        // Replaces the menu's two toggle handles with new widgets, so it has to run before the
        // frames in which the menu is expected to drive them.
        eng::Entity& canvas = eng::Entity::Create("Canvas");
        canvas.AddComponent<eng::Canvas>();
        for (auto [toggle, name] :
             {std::pair{&menu.musicToggle, "Music"}, {&menu.SFXToggle, "SFX"}}) {
            eng::Entity& widget = eng::Entity::Create(name, canvas.GetTransform());
            // The widgets are 100 wide and start at 0 and 200, so they don't overlap and a click
            // reaches just one of them.
            widget.AddComponent<eng::RectTransform>().Set(
                {0, 0}, {0, 0}, {0, 0}, {name[0] == 'M' ? 0.0f : 200.0f, 0}, {100, 50});
            widget.AddComponent<eng::Image>();
            *toggle = &widget.AddComponent<eng::Toggle>();
        }
        // Has to follow the loop: before it, the handles don't yet point to the new toggles, and
        // the listeners would not be on the widgets that get clicked.
        menu.musicToggle->OnValueChanged().AddListener([&menu](bool) { menu.TurnOnOffMusic(); });
        menu.SFXToggle->OnValueChanged().AddListener([&menu](bool) { menu.TurnOnOFFSFX(); });
    }

    SoundManager* sound_ = nullptr;
};

// The toggles follow the sound manager every frame without switching anything themselves; only a
// click does.
TEST_F(AudioSettingsTest, TogglesMirrorTheSwitchesSilentlyAndActOnAClick) {
    MainMenu& menu = BuildMenu();
    PutTogglesOnACanvas(menu);
    RunFrames(2);
    EXPECT_TRUE(menu.musicToggle->IsOn());
    EXPECT_TRUE(menu.SFXToggle->IsOn());
    // Set on the sound manager itself, as if something other than the menu had switched the music.
    // The toggle has to follow without calling its listener, which would flip the switch back and
    // log a line.
    sound_->musicOn = false;
    RunFrames(2);
    EXPECT_FALSE(menu.musicToggle->IsOn());
    EXPECT_FALSE(LogContains("Music")) << "the mirror switched nothing";
    sound_->musicOn = true;
    // Brings the toggle back to on before the click. A click flips what the toggle shows, so
    // toggle and switch have to agree first.
    RunFrames(1);

    eng::Log::ClearCaptured();
    ASSERT_TRUE(eng::testing::Click("Canvas/Music"));
    EXPECT_FALSE(sound_->musicOn);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("MusicOn", -1), 0);
    ASSERT_TRUE(eng::testing::Click("Canvas/SFX"));
    EXPECT_FALSE(sound_->sfxOn);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SFXOn", -1), 0);
    // In these frames the menu copies the new switches to the toggles again. If that fired the
    // listeners, the count of two log lines would grow.
    RunFrames(3);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Info), 2) << "one line per click";
    EXPECT_TRUE(LogContains("Music OFF!"));
    EXPECT_TRUE(LogContains("SFX OFF!"));
    EXPECT_FALSE(menu.musicToggle->IsOn());
}

TEST_F(AudioSettingsTest, TheMusicSliderStoresItsVolume) {
    MainMenu& menu = StartMenu();
    menu.musicVolumeSlider->SetValue(0.25f);
    // The call takes no value and reads the slider, so the slider has to be set first.
    menu.SetMusicVolume();
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("MusicVolume", -1), 0.25f);
    EXPECT_TRUE(LogContains("VOLUME IS: 0.25"));
    EXPECT_TRUE(sound_->musicOn);
    menu.musicVolumeSlider->SetValue(0);
    menu.SetMusicVolume();
    EXPECT_FALSE(sound_->musicOn) << "a volume of 0 switches the music off";
}

}  // namespace
}  // namespace Vrek::testing
