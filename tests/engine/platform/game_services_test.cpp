/*
 * Checks the offline, local and fake game services through their common GameServices interface. A
 * test installs one with Use, signs in when it needs to, issues calls and then runs a frame,
 * because sign-in and report answers are queued and delivered by the frame, not by the call.
 * Report answers are gathered in the fixture's vector, in the order they arrive. The tests of the
 * local services also work on real files in the data folder, and use Engine::Reset or a second
 * instance to prove that a result came from disk and not from memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/platform/fake_game_services.h"
#include "engine/platform/local_game_services.h"
#include "engine/platform/offline_game_services.h"
#include "engine/storage/durable_file.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

const Bytes kSave{0x00, 0x7f, 0xff, 0x10};

// Holds the helpers for installing a service, signing it in and collecting the answers to its
// reports. One list of answers serves the whole test, so a test that goes through several services
// clears it in between.
class GameServicesTest : public testing::EngineTest {
protected:
    template <class T, class... Args>
    T& Use(Args&&... args) {
        // The reference is taken before the pointer is moved into Install, which takes over
        // ownership. It is good only for as long as the installed service lives, so tests fetch a
        // new one after Engine::Reset.
        auto services = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *services;
        GameServices::Install(std::move(services));
        return ref;
    }
    // Signs in and lets the answer arrive.
    void SignIn(GameServices& services) {
        // The answer needs the frame that follows; checking IsSignedIn right after the request
        // would still see a signed-out player.
        services.SignIn();
        RunFrames(1);
        ASSERT_TRUE(services.IsSignedIn());
    }
    std::vector<ServiceResult> reports;
    // The callback captures the fixture, so it must not be called after the test has ended.
    std::function<void(const ServiceResult&)> Record() {
        return [this](const ServiceResult& r) { reports.push_back(r); };
    }
};

TEST_F(GameServicesTest, CallsDoNothingWhileSignedOut) {
    // The written return type matters: a deduced one would drop the reference and return a copy of
    // the service.
    const std::vector<std::function<GameServices&()>> makers = {
        [this]() -> GameServices& { return Use<OfflineGameServices>(); },
        [this]() -> GameServices& { return Use<LocalGameServices>(); },
        [this]() -> GameServices& { return Use<FakeGameServices>(); },
    };
    for (const auto& make : makers) {
        // The list is emptied for each service, so that the count of one below speaks of this
        // service alone.
        reports.clear();
        GameServices& services = make();
        services.ReportAchievement("unlock", 100, Record());
        services.SetCloudBytes("ZekroSave", kSave);
        services.ShowAchievements([] {});
        RunFrames(1);
        // Only the achievement report was given a callback. It must be answered even while signed
        // out, and answered as a failure, so that a caller never waits in vain.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_FALSE(reports[0].success);
        EXPECT_FALSE(services.AchievementsViewOpen());
        // The helper asserts that the sign-in succeeds, so it runs only for a service that says it
        // is available. Signing in here would bring out any call that had been kept for later.
        if (services.IsAvailable()) SignIn(services);
        // Nothing was queued for later.
        EXPECT_TRUE(services.Achievements().empty());
        EXPECT_FALSE(services.GetCloudBytes("ZekroSave").has_value());
    }
}

TEST_F(GameServicesTest, AnswersArriveAtTheNextFrameNotInsideTheCall) {
    auto& services = Use<FakeGameServices>();
    services.ScriptSignInSuccess("Ria");
    std::vector<std::string> seen;
    services.AuthStatusChanged.Subscribe([&](const AuthResult& r, const std::string& error) {
        // Joins status, player and error into one string. On success the error adds nothing, so
        // "SignedIn", a space and "Ria" give exactly "SignedIn Ria"; an error text would show up
        // at the end and fail the comparison.
        seen.push_back(std::string(ToString(r.status)) + " " + r.localPlayer + error);
    });
    services.SignIn();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(services.IsSignedIn());
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"SignedIn Ria"}));
    EXPECT_EQ(services.DisplayName(), "Ria");
}

// Asks for a sign-in from one phase of its first frame and notes the frames of the request and of
// the answer.
class SignInFrom : public Component {
public:
    enum class Phase { Start, FixedUpdate, Update, LateUpdate };
    Phase phase = Phase::Start;
    // Zero stands for "not yet" in both, so the test depends on the frame count being above zero
    // when the request is made.
    int64_t asked = 0, answered = 0;

    void Awake() override {
        // Subscribing in Awake puts the listener in place before any of the four phases can ask.
        GameServices::Current().AuthStatusChanged.Subscribe(
            [this](const AuthResult&, const std::string&) { answered = Time::FrameCount(); });
    }
    void Start() override { AskIn(Phase::Start); }
    void FixedUpdate() override { AskIn(Phase::FixedUpdate); }
    void Update() override { AskIn(Phase::Update); }
    void LateUpdate() override { AskIn(Phase::LateUpdate); }

private:
    void AskIn(Phase now) {
        // Runs in every phase of every frame but lets through only the chosen phase, and only
        // once. A second request would move the asked frame and spoil the comparison with the
        // answer.
        if (now != phase || asked != 0) return;
        asked = Time::FrameCount();
        GameServices::Current().SignIn();
    }
};

TEST_F(GameServicesTest, AnAnswerArrivesInTheFrameAfterTheRequestWhicheverPhaseAsked) {
    for (const auto phase : {SignInFrom::Phase::Start, SignInFrom::Phase::FixedUpdate,
                             SignInFrom::Phase::Update, SignInFrom::Phase::LateUpdate}) {
        // A fresh service for each phase starts signed out, so the sign-in of the previous round
        // cannot pass for this one.
        Use<FakeGameServices>().ScriptSignInSuccess("Ria");
        auto& asker = Entity::Create("Asker").AddComponent<SignInFrom>();
        // Set after AddComponent but before any frame has run, so the component knows its phase by
        // the time the phases are called.
        asker.phase = phase;
        RunFrames(3);
        ASSERT_NE(asker.asked, 0) << static_cast<int>(phase);
        // The distance is one frame for all four phases: a request in frame 5 must be answered in
        // frame 6, whether it came from Start or from LateUpdate.
        EXPECT_EQ(asker.answered, asker.asked + 1) << static_cast<int>(phase);
        // The extra frame lets the destruction finish before the next round creates its own asker.
        Destroy(asker.GetEntity());
        RunFrames(1);
    }
}

TEST_F(GameServicesTest, FakeSignInErrorLeavesThePlayerSignedOut) {
    auto& services = Use<FakeGameServices>();
    services.ScriptSignInError("no network");
    std::string error;
    services.AuthStatusChanged.Subscribe(
        [&](const AuthResult&, const std::string& e) { error = e; });
    services.SignIn();
    RunFrames(1);
    EXPECT_EQ(error, "no network");
    EXPECT_FALSE(services.IsSignedIn());
    EXPECT_EQ(services.DisplayName(), "");
    services.ReportAchievement("unlock", 100, nullptr);
    // The fake logs a call even when the player is signed out, with the percentage written without
    // decimals. The null callback shows that a report may be made without wanting an answer.
    EXPECT_EQ(services.Calls().back(), "ReportAchievement unlock 100");
}

TEST_F(GameServicesTest, LocalServicesKeepAchievementsAndCloudAcrossARestart) {
    {
        auto& first = Use<LocalGameServices>("Kai");
        SignIn(first);
        // Progress above 100 is kept as given, not cut down to 100; the check after the restart
        // expects the same 133.6.
        first.ReportAchievement("brilliantracing", 133.6, Record());
        first.ReportAchievement("25wins", 8, Record());
        first.ReportAchievement("25wins", 4, Record());  // progress never goes back
        first.SetCloudBytes("ZekroSave", kSave);
        RunFrames(1);
        // The lower report of 4 after 8 is answered like the others, though the stored value stays
        // at 8.
        ASSERT_EQ(reports.size(), 3u);
        EXPECT_TRUE(reports[0].success);
    }
    Engine::Reset();  // a new run: fresh engine, same data folder
    auto& second = Use<LocalGameServices>("Someone else");
    SignIn(second);
    // The stored name wins over the one passed to the constructor, which is why a different name
    // is passed here.
    EXPECT_EQ(second.DisplayName(), "Kai");
    const AchievementTable achievements = second.Achievements();
    EXPECT_DOUBLE_EQ(achievements.at("brilliantracing"), 133.6);
    EXPECT_DOUBLE_EQ(achievements.at("25wins"), 8);
    EXPECT_EQ(second.GetCloudBytes("ZekroSave"), kSave);
}

TEST_F(GameServicesTest, LocalWriteFailureIsAnsweredAsFailureAndNotKept) {
    auto& services = Use<LocalGameServices>();
    SignIn(services);
    SetWriteFaultForTesting(WriteStep::Rename);
    services.ReportAchievement("unlock", 100, Record());
    services.SetCloudBytes("ZekroSave", kSave);
    // The fault is lifted before the frame runs, so the failure can only come from writes made
    // inside the two calls. If writing were put off until delivery, it would succeed and this test
    // would fail.
    SetWriteFaultForTesting(std::nullopt);
    RunFrames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].success);
    EXPECT_TRUE(services.Achievements().empty());
    EXPECT_FALSE(services.GetCloudBytes("ZekroSave").has_value());
}

TEST_F(GameServicesTest, SynchronizeReportsEntriesAnotherCopyWrote) {
    auto& services = Use<LocalGameServices>();
    SignIn(services);
    LocalGameServices other;
    other.SignIn();
    // This copy is not the installed service, so the running frames do not serve it and its
    // sign-in answer has to be delivered by hand.
    other.DeliverPending();
    other.SetCloudBytes("ZekroSave", kSave);

    std::vector<std::string> changed;
    bool synced = false;
    services.SavedDataChanged.Subscribe([&](const std::vector<std::string>& k) { changed = k; });
    services.SynchronizeCompleted.Subscribe([&](const ServiceResult& r) { synced = r.success; });
    services.Synchronize();
    RunFrames(1);
    EXPECT_TRUE(synced);
    // Only keys whose content differs from what this copy knew are named, here the single one the
    // other copy wrote.
    EXPECT_EQ(changed, (std::vector<std::string>{"ZekroSave"}));
    EXPECT_EQ(services.GetCloudBytes("ZekroSave"), kSave);
}

TEST_F(GameServicesTest, DamagedFileFallsBackToItsBackup) {
    {
        auto& first = Use<LocalGameServices>();
        SignIn(first);
        first.ReportAchievement("unlock", 100, nullptr);
        first.ReportAchievement("firstderbyteamswin", 100, nullptr);
    }
    // This durable write succeeds as a write; only its content is broken JSON. It also turns the
    // good file into the backup that the next sign-in reads.
    ASSERT_TRUE(WriteFileDurably(LocalGameServices::Folder() / "achievements.json", "{broken"));
    auto& second = Use<LocalGameServices>();
    SignIn(second);
    // The backup is the copy before the damaged write: both reports were stored by then.
    EXPECT_EQ(second.Achievements().size(), 2u);
    EXPECT_TRUE(LogContains(LogLevel::Error, "achievements.json is damaged"));
    // The damaged content is set aside under a new name instead of being lost.
    EXPECT_TRUE(std::filesystem::exists(LocalGameServices::Folder() / "achievements.json.corrupt"));
}

// What the services' files cannot hold is answered as a failure, never stored half-way.
TEST_F(GameServicesTest, LocalServicesRefuseWhatTheirFilesCannotHold) {
    auto& services = Use<LocalGameServices>();
    SignIn(services);
    // JSON has no number for infinity, and its text must be valid UTF-8. The byte 0xff never
    // occurs in UTF-8, and 0xc3 opens a two-byte character that the space after it cuts short.
    services.ReportAchievement("unlock", std::numeric_limits<double>::infinity(), Record());
    services.ReportAchievement("bad \xff id", 100, Record());
    services.SetCloudBytes("bad \xc3 key", kSave);
    services.ReportAchievement("25wins", 8, Record());
    RunFrames(1);
    // Four calls but three answers, since SetCloudBytes takes no callback here; its refusal is
    // checked after the restart.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FALSE(reports[0].success);
    EXPECT_FALSE(reports[1].success);
    EXPECT_TRUE(reports[2].success) << "the file stays writable";

    Engine::Reset();
    auto& again = Use<LocalGameServices>();
    SignIn(again);
    EXPECT_EQ(again.Achievements(), (AchievementTable{{"25wins", 8}}));
    EXPECT_FALSE(again.GetCloudBytes("bad \xc3 key").has_value());
}

TEST_F(GameServicesTest, AnUnreadableFileIsNeverWrittenOver) {
    {
        auto& first = Use<LocalGameServices>();
        SignIn(first);
        first.ReportAchievement("unlock", 100, nullptr);
    }
    const std::filesystem::path file = LocalGameServices::Folder() / "achievements.json";
    const std::filesystem::path aside = LocalGameServices::Folder() / "moved";
    // The path has to be free before a directory can take its place.
    std::filesystem::rename(file, aside);
    std::filesystem::create_directory(file);  // a read error of its own kind, even for root
    // Without the reset the test could be answered from memory; the new service has to try to read
    // the directory.
    Engine::Reset();
    auto& second = Use<LocalGameServices>();
    SignIn(second);
    reports.clear();
    second.ReportAchievement("25wins", 8, Record());
    RunFrames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].success);
    EXPECT_TRUE(LogContains(LogLevel::Error, "achievements.json is left as it is"));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // Only one report was stored, so no backup existed before, and the refused report must not
    // have made one.
    EXPECT_EQ(ReadFile(WithSuffix(file, ".bak")).status, FileRead::Status::Missing)
        << "no fallback to an older copy either";
}

TEST_F(GameServicesTest, AlertsWaitForAButtonAndAchievementsViewForClosing) {
    auto& services = Use<FakeGameServices>();
    int pressed = -1;
    // Shown before any sign-in: alerts do not need a signed-in player. An empty button list gives
    // a single "OK".
    services.ShowAlert("Alert", "Saved game has been saved successfully!", {},
                       [&](int button) { pressed = button; });
    ASSERT_EQ(services.OpenAlerts().size(), 1u);
    EXPECT_EQ(services.OpenAlerts().front().buttons, (std::vector<std::string>{"OK"}));
    // With one button the only valid index is 0. A press out of range is refused and leaves the
    // alert open, so the next press still finds it.
    EXPECT_FALSE(services.PressAlertButton(1));
    EXPECT_TRUE(services.PressAlertButton(0));
    // The callback runs inside the press, with no frame in between, unlike the answers to sign-in
    // and reports.
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(services.OpenAlerts().empty());

    SignIn(services);
    bool closed = false;
    services.ShowAchievements([&] { closed = true; });
    EXPECT_TRUE(services.AchievementsViewOpen());
    services.CloseAchievementsView();
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace eng
