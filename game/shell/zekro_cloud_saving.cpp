#include "game/shell/zekro_cloud_saving.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/save_data.h"
#include "game/shell/shell_hooks.h"

eng::Handle<Zekro_CloudSaving> Zekro_CloudSaving::instance;

namespace {

// Returns an empty view when the backup is usable, otherwise a word for the log line. The missing
// case must come first, since the later tests dereference the optional. A backup of exactly
// kMaxBackupBytes still passes.
std::string_view ProblemWith(const std::optional<eng::Bytes>& backup) {
    if (!backup) return "missing";
    if (backup->empty()) return "empty";
    if (backup->size() > Zekro_CloudSaving::kMaxBackupBytes) return "too large";
    return {};
}

}  // namespace

void Zekro_CloudSaving::OnEnable() {
    // The handlers hold a handle rather than a raw pointer, so an event that arrives after this
    // component is gone finds null and does nothing.
    const eng::Handle<Zekro_CloudSaving> self = this;
    subscriptions_.Add(&eng::GameServices::CloudUserChanged,
                       [self](const std::string& user, const std::string& error) {
                           if (Zekro_CloudSaving* cloud = self.Get())
                               cloud->OnUserChange(user, error);
                       });
    subscriptions_.Add(&eng::GameServices::SynchronizeCompleted,
                       [self](const eng::ServiceResult& result) {
                           if (Zekro_CloudSaving* cloud = self.Get())
                               cloud->OnSynchronizeComplete(result);
                       });
    // Changes from another device need nothing here: a restore reads the cloud when asked.
    subscriptions_.Add(&eng::GameServices::SavedDataChanged,
                       [](const std::vector<std::string>&) {});
    // A sign-in reported before Start has no effect here, because the waiting flag is still false;
    // Start then asks for the sign-in state itself.
    subscriptions_.Add(&eng::GameServices::AuthStatusChanged, [self](const eng::AuthResult& result,
                                                                     const std::string& error) {
        Zekro_CloudSaving* cloud = self.Get();
        if (cloud != nullptr && error.empty() && result.status == eng::AuthStatus::SignedIn)
            cloud->SynchronizeOnce();
    });
}

void Zekro_CloudSaving::OnDisable() {
    subscriptions_.Clear();
}

void Zekro_CloudSaving::Start() {
    // A component that starts later overwrites this, so the instance follows the newest one.
    instance = this;
    eng::KeepAcrossLoads(GetEntity());
    // The cloud storage is the signed-in player's: until the sign-in is answered there is
    // nothing to synchronise, so it waits for it.
    waitingToSynchronize_ = true;
    // Covers a player who signed in earlier, for whom no further event may come.
    if (eng::GameServices::Current().IsSignedIn()) SynchronizeOnce();
}

void Zekro_CloudSaving::SynchronizeOnce() {
    eng::GameServices& services = eng::GameServices::Current();
    // While the cloud is unavailable the flag stays set, so the next sign-in event tries again.
    if (!waitingToSynchronize_ || !services.IsCloudAvailable()) return;
    // Cleared before the request, so an event raised during the call cannot start a second one.
    waitingToSynchronize_ = false;
    services.Synchronize();
}

void Zekro_CloudSaving::OnSynchronizeComplete(const eng::ServiceResult& result) {
    eng::Log::Info("Received synchronize finish callback.");
    eng::Log::Info(fmt::format("Status: {}", result.success ? "True" : "False"));
}

void Zekro_CloudSaving::OnUserChange(const std::string& user, const std::string& error) {
    eng::Log::Info(user);
    if (!error.empty()) eng::Log::Warning("Cloud user change failed: " + error);
}

bool Zekro_CloudSaving::SaveDataToCloud() {
    const eng::Bytes bytes = eng::SaveData::ReadAllBytes();
    // Stops before the cloud is touched, so an absent or empty save file cannot overwrite an
    // existing backup.
    if (bytes.empty()) return Fail(kNothingToSave);
    eng::GameServices& services = eng::GameServices::Current();
    services.SetCloudBytes(zekroSave, bytes);
    // The store answers nothing; what it holds afterwards tells whether the write went through.
    if (services.GetCloudBytes(zekroSave) != bytes) {
        // Reached when the entry is missing after the write as well as when its bytes differ.
        eng::Log::Error(fmt::format("The backup under '{}' was not stored", zekroSave));
        return Fail(kNotSaved);
    }
    ShowPopup(kAlertTitle, kSaved);
    return true;
}

bool Zekro_CloudSaving::ReadDataFromCloud() {
    const eng::GameServices& services = eng::GameServices::Current();
    // Signed out, the cloud answers nothing: not a sign that there is no backup.
    if (!services.IsSignedIn()) {
        eng::Log::Warning("Restore asked for while signed out; the save file is kept");
        return Fail(kSignInToRestore);
    }
    const std::optional<eng::Bytes> backup = services.GetCloudBytes(zekroSave);
    if (const std::string_view problem = ProblemWith(backup); !problem.empty()) {
        eng::Log::Warning(
            fmt::format("The backup under '{}' is {}; the save file is kept", zekroSave, problem));
        return Fail(backup ? kBadBackup : kNoBackup);
    }
    // Written whole to a new file that replaces the old one only once it is complete; bytes
    // that are not a save file are refused and the current one stays.
    if (!eng::SaveData::WriteAllBytes(*backup)) {
        eng::Log::Warning(fmt::format("The backup under '{}' was not restored", zekroSave));
        return Fail(kBadBackup);
    }
    if (!Vrek::ShellHooks::ReloadAfterRestore())
        eng::Log::Info("Save file restored; the main menu reads it when it opens");
    ShowPopup(kAlertTitle, kRetrieved);
    return true;
}

void Zekro_CloudSaving::ShowPopup(std::string_view title, std::string_view message) {
    // The strings are copied because the parameters are only views. The handler ignores the button
    // index, as there is one button.
    eng::GameServices::Current().ShowAlert(std::string(title), std::string(message), {"OK"},
                                           [](int) { eng::Log::Info("OK button clicked"); });
}

void Zekro_CloudSaving::GetUserName() const {
    eng::Log::Info("USERNAME IS: " + eng::GameServices::Current().CloudUser());
}

// Always returns false, so a caller can show the message and leave in one statement.
bool Zekro_CloudSaving::Fail(std::string_view message) {
    ShowPopup(kAlertTitle, message);
    return false;
}
