/*
 * Drives the cloud backup and restore component from the outside and judges it by the returned
 * bool, the alert text, the log, the bytes in the cloud and the bytes of the save file. The
 * fixture signs in to local services and starts one component; a test then writes through
 * SaveData, calls the backup or the restore, and takes the alert it raised. Services are a
 * process-wide current instance, so installing new ones in mid-test plays a fresh, signed-out
 * session. The failure tests compare the save file or its values before and after, because a
 * refused restore must leave them alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"
#include "engine/platform/fake_game_services.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "game/shell/menu_save_load.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/zekro_cloud_saving.h"

namespace {

using eng::Bytes;
using eng::SaveData;

// The cloud component over the services kept on this machine, with the player signed in.
class CloudSavingTest : public eng::testing::EngineTest {
protected:
    // The sign-in comes before the component exists, so its start-up synchronisation can finish
    // within the two frames that follow. The captured log is cleared last: a later check for the
    // synchronise message then sees what the test itself caused, not this start.
    void SetUp() override {
        EngineTest::SetUp();
        Install();
        services().SignIn();
        RunFrames(1);
        cloud_ = &eng::Entity::Create("CloudSaving").AddComponent<Zekro_CloudSaving>();
        RunFrames(2);
        eng::Log::ClearCaptured();
    }

    // Replaces the current services with new ones that nobody has signed in to. Tests call it
    // again to end the session, while the component created earlier stays alive.
    static void Install() {
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>("Tester"));
    }
    static eng::GameServices& services() { return eng::GameServices::Current(); }

    // The text of the alert showing, which the player then closes.
    static std::string TakeAlert() {
        // This is a reference into the services' own list, so the text is copied out before the
        // button press closes the alert.
        const auto& alerts = services().OpenAlerts();
        // An absent alert comes back as a text that matches no expected message, so the caller's
        // comparison fails readably instead of front() being called on an empty list.
        if (alerts.empty()) return "(no alert)";
        const std::string message = alerts.front().message;
        EXPECT_EQ(alerts.front().title, "Alert");
        EXPECT_EQ(alerts.front().buttons, std::vector<std::string>{"OK"});
        services().PressAlertButton(0);
        return message;
    }

    // Reads in binary mode so no newline translation can hide a changed byte. A file that can't be
    // opened yields empty Bytes, not an error.
    static Bytes SaveFileOnDisk() {
        std::ifstream in(SaveData::FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Owned by its entity; the fixture merely points at it, and the pointer dangles once a test
    // destroys that entity.
    Zekro_CloudSaving* cloud_ = nullptr;
};

TEST_F(CloudSavingTest, BackupThenRestoreGivesBackTheFileByteForByte) {
    SaveData::Save("Currency", 123456);
    SaveData::Save("NumberTeamsUnlocked", 3);
    const Bytes atBackup = SaveFileOnDisk();
    ASSERT_TRUE(cloud_->SaveDataToCloud());
    EXPECT_EQ(TakeAlert(), "Saved game has been saved successfully!");
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "OK button clicked"));
    EXPECT_EQ(services().GetCloudBytes("ZekroSave"), atBackup) << "the file's bytes, unchanged";

    // Makes the local file differ from the backup, so a restore that did nothing would leave 5 and
    // fail.
    SaveData::Save("Currency", 5);
    int reloads = 0;
    Vrek::ShellHooks::SetReloadAfterRestore([&] {
        ++reloads;
        // Checked inside the hook because the order matters: a menu reloaded before the restored
        // values are in place would show the old ones.
        EXPECT_EQ(SaveData::Load<int>("Currency"), 123456) << "written before the menu reloads";
        return true;
    });
    ASSERT_TRUE(cloud_->ReadDataFromCloud());
    EXPECT_EQ(TakeAlert(), "Saved game has been retrieved successfully!");
    EXPECT_EQ(SaveFileOnDisk(), atBackup);
    EXPECT_EQ(reloads, 1);

    // A restart reads the restored file.
    SaveData::Reset();
    EXPECT_EQ(SaveData::Load<int>("Currency"), 123456);
}

TEST_F(CloudSavingTest, RestoreOfABadBackupKeepsTheSaveFile) {
    SaveData::Save("Currency", 777);
    ASSERT_TRUE(cloud_->SaveDataToCloud());
    TakeAlert();
    const Bytes good = *services().GetCloudBytes("ZekroSave");
    // The backup holds 777 and the disk 888, so a wrongly accepted backup can't pass for the
    // untouched file.
    SaveData::Save("Currency", 888);
    const Bytes current = SaveFileOnDisk();

    eng::PlayerPrefs::SetInt("Laps", 12);
    // The preferences file is a well-formed file of the engine, so this case shows that being
    // readable isn't enough to be taken for a save. The assertion below keeps it from turning into
    // a second "empty" case.
    std::ifstream prefs(eng::Paths::DataDir() / "prefs.json", std::ios::binary);
    const Bytes foreign{std::istreambuf_iterator<char>(prefs), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(foreign.empty());
    struct Case {
        const char* what;
        Bytes backup;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"a file of another store", foreign},
        {"not a file at all", Bytes{0xde, 0xad, 0xbe, 0xef}},
    };
    int reloads = 0;
    // Counts the call and reports success, since the incremented count is above zero. The count
    // must still be 0 after the loop.
    Vrek::ShellHooks::SetReloadAfterRestore([&] { return ++reloads > 0; });
    for (const Case& c : cases) {
        services().SetCloudBytes("ZekroSave", c.backup);
        EXPECT_FALSE(cloud_->ReadDataFromCloud()) << c.what;
        // Taking the alert also closes it, so the next row can't be satisfied by the message of
        // this one.
        EXPECT_EQ(TakeAlert(), Zekro_CloudSaving::kBadBackup) << c.what;
        EXPECT_EQ(SaveFileOnDisk(), current) << c.what << ": the save file is untouched";
        EXPECT_EQ(SaveData::Load<int>("Currency"), 888) << c.what;
    }
    EXPECT_EQ(reloads, 0);
}

TEST_F(CloudSavingTest, RestoreOfAnOversizedBackupIsRefusedBeforeItIsRead) {
    // Kept in memory by the scripted services: the local ones would not store it.
    auto fake = std::make_unique<eng::FakeGameServices>();
    fake->SignIn();
    // Taken before the move, which leaves the unique_ptr null while the object lives on in
    // GameServices. TakeAlert goes through the current services and so reads this fake too.
    eng::FakeGameServices& services = *fake;
    eng::GameServices::Install(std::move(fake));
    RunFrames(1);
    SaveData::Save("Currency", 31);
    const Bytes current = SaveFileOnDisk();
    // One byte over the limit, the smallest size that must be refused.
    services.SetCloudBytes("ZekroSave", Bytes(Zekro_CloudSaving::kMaxBackupBytes + 1, '{'));
    EXPECT_FALSE(cloud_->ReadDataFromCloud());
    EXPECT_EQ(TakeAlert(), Zekro_CloudSaving::kBadBackup);
    // A damaged backup raises the same alert, so the log line is what proves that the size was the
    // reason.
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "is too large"));
    EXPECT_EQ(SaveFileOnDisk(), current);
}

TEST_F(CloudSavingTest, RestoreWithNothingInTheCloudSaysSo) {
    SaveData::Save("Currency", 42);
    EXPECT_FALSE(cloud_->ReadDataFromCloud());
    // An empty cloud has its own message, distinct from the one for a backup that can't be used.
    EXPECT_EQ(TakeAlert(), Zekro_CloudSaving::kNoBackup);
    EXPECT_EQ(SaveData::Load<int>("Currency"), 42);
}

TEST_F(CloudSavingTest, RestoreWhileSignedOutAsksForTheSignIn) {
    SaveData::Save("Currency", 42);
    ASSERT_TRUE(cloud_->SaveDataToCloud());
    TakeAlert();
    Install();  // a new session: nobody is signed in
    EXPECT_FALSE(cloud_->ReadDataFromCloud());
    EXPECT_EQ(TakeAlert(), Zekro_CloudSaving::kSignInToRestore);
    EXPECT_EQ(SaveData::Load<int>("Currency"), 42);
}

// This test sets no reload hook. The restore still counts as a success, and the log says that the
// menu will pick the values up later.
TEST_F(CloudSavingTest, RestoreOutsideTheMenuWritesTheFileAndSkipsTheReload) {
    SaveData::Save("Currency", 10);
    cloud_->SaveDataToCloud();
    TakeAlert();
    SaveData::Save("Currency", 20);
    EXPECT_TRUE(cloud_->ReadDataFromCloud());
    EXPECT_EQ(TakeAlert(), "Saved game has been retrieved successfully!");
    EXPECT_EQ(SaveData::Load<int>("Currency"), 10);
    EXPECT_TRUE(LogContains("the main menu reads it when it opens"));
}

TEST_F(CloudSavingTest, BackupSaysSuccessOnlyWhenTheCloudHoldsTheFile) {
    EXPECT_FALSE(cloud_->SaveDataToCloud()) << "no save file yet";
    EXPECT_EQ(TakeAlert(), Zekro_CloudSaving::kNothingToSave);

    SaveData::Save("Currency", 1);
    // The save file exists by now, so the failure below comes from the cloud and not from having
    // nothing to send.
    Install();  // a new session: nobody is signed in, so the cloud takes nothing
    EXPECT_FALSE(cloud_->SaveDataToCloud());
    EXPECT_EQ(TakeAlert(), Zekro_CloudSaving::kNotSaved);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "was not stored"));
}

TEST_F(CloudSavingTest, MenuButtonsGoThroughTheNewestCloudComponent) {
    SaveData::Save("Currency", 9);
    auto& buttons = eng::Entity::Create("Buttons").AddComponent<MenuSaveLoad>();
    auto& newer = eng::Entity::Create("CloudSaving").AddComponent<Zekro_CloudSaving>();
    // A key of its own shows which component handled the button: the backup must turn up under
    // this key.
    newer.zekroSave = "OtherKey";
    RunFrames(1);
    EXPECT_EQ(Zekro_CloudSaving::instance.Get(), &newer);
    buttons.SaveToTheCloud();
    EXPECT_EQ(TakeAlert(), "Saved game has been saved successfully!");
    EXPECT_TRUE(services().GetCloudBytes("OtherKey").has_value());
    buttons.RestoreFromTheCloud();
    EXPECT_EQ(TakeAlert(), "Saved game has been retrieved successfully!");

    // Both components go, so neither can serve the buttons. The frame run afterwards lets the
    // destruction take effect before they are pressed.
    eng::Destroy(newer.GetEntity());
    eng::Destroy(cloud_->GetEntity());
    RunFrames(1);
    buttons.SaveToTheCloud();
    buttons.RestoreFromTheCloud();
    EXPECT_TRUE(services().OpenAlerts().empty()) << "without a cloud component nothing happens";
}

TEST_F(CloudSavingTest, SynchronisesOnceWhenStartedAndSurvivesLoads) {
    eng::SceneManager::Register("Next", -1, [](eng::Scene&) {});
    eng::SceneManager::LoadScene("Next");
    RunFrames(2);
    EXPECT_EQ(Zekro_CloudSaving::instance.Get(), cloud_) << "kept across the load";

    Install();  // signed out: the synchronisation waits for the sign-in
    auto& later = eng::Entity::Create("CloudSaving").AddComponent<Zekro_CloudSaving>();
    RunFrames(2);
    // Also shows that the first component did not synchronise again after the scene load, as its
    // earlier message was cleared in SetUp.
    EXPECT_FALSE(LogContains("Received synchronize finish callback."));
    services().SignIn();
    RunFrames(3);
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "Received synchronize finish callback."));
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "Status: True"));
    EXPECT_EQ(Zekro_CloudSaving::instance.Get(), &later);
    // The newest component takes over as the instance without destroying the older one.
    EXPECT_EQ(eng::Entity::FindObjectsOfType<Zekro_CloudSaving>().size(), 2u) << "every copy stays";
}

}  // namespace
