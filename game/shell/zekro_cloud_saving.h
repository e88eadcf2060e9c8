#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/platform/game_services.h"
#include "engine/storage/durable_file.h"
#include "game/shell/service_subscriptions.h"

// Backs the save file up to the player's cloud storage as one byte array under `zekroSave`, the
// exact bytes of "SaveData.dxq", and restores it. Each copy is kept across loads once started and
// the newest is the instance; it synchronises the cloud storage once, when it starts (or, before
// the player is signed in, as soon as the sign-in is answered). Results are told in an alert with
// one "OK" button.
class Zekro_CloudSaving : public eng::Component {
public:
    static constexpr std::string_view kAlertTitle = "Alert";
    static constexpr std::string_view kSaved = "Saved game has been saved successfully!";
    static constexpr std::string_view kRetrieved = "Saved game has been retrieved successfully!";
    static constexpr std::string_view kNothingToSave = "There is no saved game to back up.";
    static constexpr std::string_view kNotSaved =
        "The saved game could not be backed up. Check that you are signed in and try again.";
    static constexpr std::string_view kNoBackup = "There is no saved game in the cloud.";
    static constexpr std::string_view kSignInToRestore =
        "Sign in to restore your saved game from the cloud.";
    static constexpr std::string_view kBadBackup =
        "The saved game in the cloud could not be restored; your saved game was kept.";
    // No save file the store could read is larger; a larger entry is not written at all.
    static constexpr size_t kMaxBackupBytes = eng::kMaxFileBytes;

    static eng::Handle<Zekro_CloudSaving> instance;

    std::string zekroSave = "ZekroSave";

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnSynchronizeComplete(const eng::ServiceResult& result);
    void OnUserChange(const std::string& user, const std::string& error);

    // True when the cloud holds the save file's bytes afterwards.
    bool SaveDataToCloud();
    // Replaces the save file with the backup when the backup is a valid save file, then reloads
    // the running main menu from it (outside the menu the menu reads it when it opens). Anything
    // else leaves the save file as it was. True when restored.
    bool ReadDataFromCloud();
    static void ShowPopup(std::string_view title, std::string_view message);
    void GetUserName() const;

private:
    static bool Fail(std::string_view message);
    void SynchronizeOnce();

    Vrek::ServiceSubscriptions subscriptions_;
    bool waitingToSynchronize_ = false;  // started, and not yet synchronised
};
