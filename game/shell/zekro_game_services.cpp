/*
 * Asks the platform to sign the player in and records the answer when its event arrives. The
 * subscription is made in OnEnable and the request in Start. The sign-in flag and names are
 * static, so they outlive the component that obtained them and serve the static methods from any
 * scene. ResetState returns them to their initial values on an engine reset.
 */
#include "game/shell/zekro_game_services.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/common/race_keys.h"

eng::Handle<Zekro_GameServices> Zekro_GameServices::instance;
bool Zekro_GameServices::IsAuthenticated = false;
std::string Zekro_GameServices::localPlayer;
std::string Zekro_GameServices::signedInName;

namespace {

// Initialising this constant registers the reset hook, so the static state is cleared on a reset
// even if no component has ever started.
[[maybe_unused]] const bool kResetHookAdded = [] {
    eng::Engine::AddResetHook(&Zekro_GameServices::ResetState);
    return true;
}();

}  // namespace

void Zekro_GameServices::OnEnable() {
    // The handle makes a late event harmless once the component is gone.
    subscriptions_.Add(&eng::GameServices::AuthStatusChanged,
                       [self = eng::Handle<Zekro_GameServices>(this)](const eng::AuthResult& result,
                                                                      const std::string& error) {
                           if (Zekro_GameServices* services = self.Get())
                               services->OnAuthStatusChange(result, error);
                       });
}

void Zekro_GameServices::OnDisable() {
    subscriptions_.Clear();
}

void Zekro_GameServices::Start() {
    instance = this;
    eng::GameServices& services = eng::GameServices::Current();
    // The flag is shared by the class, so a component in a later scene does not ask again after a
    // successful sign-in.
    if (!IsAuthenticated && services.IsAvailable()) services.SignIn();
}

void Zekro_GameServices::OnAuthStatusChange(const eng::AuthResult& result,
                                            const std::string& error) {
    // An error leaves the static state alone: a player signed in earlier still counts as signed
    // in.
    if (!error.empty()) {
        eng::Log::Error("Failed login with error : " + error);
        return;
    }
    eng::Log::Info("Received auth status change event");
    eng::Log::Info(fmt::format("Auth status: {}", eng::ToString(result.status)));
    eng::Log::Info("Local player: " + result.localPlayer);
    // Other statuses are only logged; none of them clears the flag.
    if (result.status != eng::AuthStatus::SignedIn) return;
    IsAuthenticated = true;
    localPlayer = result.localPlayer;
    localName = eng::GameServices::Current().DisplayName();
    // An empty display name does not wipe a name kept from an earlier sign-in, though localName is
    // overwritten either way.
    if (!localName.empty()) signedInName = localName;
}

void Zekro_GameServices::ShowAchievements() {
    eng::GameServices::Current().ShowAchievements(
        [] { eng::Log::Info("Achievements view closed"); });
}

void Zekro_GameServices::ReportAchievement(std::string_view achievementId,
                                           double percentageCompleted) {
    // Tests the recorded flag rather than asking the platform, so a report made before the sign-in
    // answer arrives is dropped.
    if (!IsAuthenticated) return;
    eng::GameServices::Current().ReportAchievement(
        achievementId, percentageCompleted, [](const eng::ServiceResult& result) {
            if (result.success) {
                eng::Log::Info("Request to submit progress finished successfully.");
            } else {
                eng::Log::Info("Request to submit progress failed with error. Error: " +
                               result.error);
            }
        });
}

bool Zekro_GameServices::StorePlayerName() {
    // Without a name the preference is not touched, so a name stored in an earlier run stays.
    if (signedInName.empty()) return false;
    eng::PlayerPrefs::SetString(Vrek::Keys::kPlayerName, signedInName);
    return true;
}

// Also drops the instance, so nothing from before the reset is reachable through it.
void Zekro_GameServices::ResetState() {
    instance.Reset();
    IsAuthenticated = false;
    localPlayer.clear();
    signedInName.clear();
}
