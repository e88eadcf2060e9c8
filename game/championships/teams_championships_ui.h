#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/championships/teams_championship_teams.h"
#include "game/championships/teams_championships_ui_widgets.h"

namespace eng {
class SaveBatch;
}

namespace Vrek {

class CoinFlip;
class TeamsChampionshipManager;

// The teams championship hub, "ChampionshipScreen25": between the player's races it shows the
// group tables and the round's pairings on one chalkboard, the knockout bracket on the other,
// tosses the coin for pole, and tells the player of qualification, elimination and the title. It
// keeps no championship of its own: it reads and drives the manager on the kept carrier, and is
// built afresh from it on every load of the scene.
//
// One class in files by topic: teams_championships_ui.cpp (set-up, panels, camera, controls,
// exits, fades), _tables.cpp (tables, pairings, bracket), _progress.cpp (qualification, the
// rounds' moves and the championship's end).
class TeamsChampionshipsUI : public eng::Component {
public:
    enum class State : int32_t {
        roundRobinMatchups = 0,  // first chalkboard: the tables and the round to be raced
        roundRobinresults = 1,   // first chalkboard: the tables and the round just raced
        knockoutTournament = 2,  // second chalkboard: the bracket
        CoinFlip = 3,
    };

    // The name of the player's team is drawn in this yellow, every other name in white.
    static constexpr eng::Color kPlayerColour{1, 0.92156863f, 0.015686275f, 1};
    static constexpr const char* kSceneName = "ChampionshipScreen25";
    static constexpr const char* kWinnersCircleScene = "WinnersCircle";

    TeamsGroups teamsGroups;
    TeamsTotalPoints teamsTotalPoints;
    HubImage day1Round1Image;  // each of the three may be absent
    HubImage day1Round2Image;
    HubImage day1Round3Image;
    TeamsMatchups teamsMatchups;
    TeamsMatchupsPoints teamsMatchupPoints;
    TeamsMatchupsLogos teamsMatchupLogos;
    KnockoutStagesUIElements knockoutStagesUIElements;

    eng::Handle<eng::Entity> next;
    eng::Handle<eng::Entity> startRoundRobinRaceButton;
    eng::Handle<eng::Entity> startKnockoutRaceButton;
    eng::Handle<eng::Entity> exitButton;
    eng::Handle<eng::Entity> wonChampionshipButton;

    eng::Handle<eng::Entity> RoundRobinPanel;
    eng::Handle<eng::Entity> RoundRobinGroupsPanel;
    eng::Handle<eng::Entity> KnockoutTournamentPanel;
    eng::Handle<eng::Entity> loadingPanel;
    eng::Handle<eng::Entity> savingPanel;
    eng::Handle<eng::Entity> roundRobinFailedPanel;
    eng::Handle<eng::Entity> KnockoutFailedPanel;
    eng::Handle<eng::Entity> roundRobinSuccessPanel;
    eng::Handle<eng::Entity> championshipWinPanel;
    eng::Handle<eng::Entity> coinFlipPanel;
    // The saving panel's line: that the round is being saved, or that it could not be.
    HubText savingText;

    eng::Handle<eng::Camera> mainCamera;
    eng::Handle<CoinFlip> coin;
    eng::Handle<eng::Transform> coinCamPosition;
    eng::Handle<eng::Transform> chalkboard1CamPosition;
    eng::Handle<eng::Transform> chalkboard1TargetPosition;
    eng::Handle<eng::Transform> chalkboard2CamPosition;
    eng::Handle<eng::Transform> chalkboard2TargetPosition;

    float rotateSpeed = 1;
    float moveSpeed = 1;
    std::vector<eng::Handle<eng::Transform>> cameraPositions;  // read by nothing
    eng::Quat newRot;
    eng::Vec3 relPos;

    HubImage screenFade;  // may be absent: then nothing fades and the exits load at once
    float fadeSpeed = 0.5f;
    bool fadeOnStart = true;
    bool fadeOnExit = true;
    std::string menuScene = "MainMenu";

    // The tables' copies of the manager's groups: the same records, in an order of their own.
    TeamsChampionshipTeamsList teamsGroup1Clone;
    TeamsChampionshipTeamsList teamsGroup2Clone;
    TeamsChampionshipTeamsList teamsGroup3Clone;
    TeamsChampionshipTeamsList teamsGroup4Clone;

    bool playerPole = false;
    bool roundRobinQualified = false;
    bool semifinalsQualified = false;
    bool finalQualified = false;
    bool wonChampionship = false;
    eng::Handle<eng::Transform> cameraTarget;
    bool choseHeads = false;
    float numberTeamsChampWins = 0;
    State state = State::roundRobinMatchups;

    void Start() override;
    void Update() override;

    // Controls of the hub scene.
    void StartRaceButton();
    void NextRound();
    void CoinFlipScreen();
    void ChooseHeads();
    void ChooseTails();
    void CloseRoundRobinSuccessPanel();
    void CloseChampionshipWonPanel();
    void GoToWinningScreen();
    void Exit();
    void FailedExit();
    void ShowSaveData() const;

    // Set-up (teams_championships_ui.cpp).
    void DelayedStart();
    eng::Routine StartRoutine1();
    eng::Routine StartRoutine2();
    void SetCameraPosition();
    void UpdateUI();
    void HeadsOrTails();
    eng::Routine ScreenFadeOut(float speed);
    eng::Routine ScreenFadeIn(float speed, std::string scene);
    eng::Routine ScreenFadeInFadeOut(float speed);
    eng::Routine SavingPanel();
    void DeleteSavedChampionshipData();

    // Tables, pairings and bracket (teams_championships_ui_tables.cpp).
    void CloneGroupsForUI();
    void ReOrderClonedGroups();
    void AddTotalPoints();
    void UpdateGroupsUI();
    void UpdateRoundMatchupsUI();
    void RefreshGroupTotals();
    void ShowRoundResults();
    void UpdateKnockoutTounamentUI();

    // Qualification and the championship's course (teams_championships_ui_progress.cpp).
    void CheckIfQualified();
    void LoadNextKnockoutRound();
    void UnlockAchievements() const;
    void SimulateRound();
    void CalculateRoundPoints();
    void TotalSimulatedTournamentPoints();
    void ReorderTournamentGroup();
    bool StartChampionshipRace();
    bool StartKnockoutTournamentRace();

    // The achievement of a championship's title; empty for a name outside the table (exact,
    // case-sensitive).
    static std::string_view TitleAchievement(std::string_view championshipName);

    // True while the controls are inert: the set-up's wait, a fade, or a scene on its way.
    bool Busy() const;
    // How the championship has ended, as far as this load of the hub knows.
    enum class Ending { None, NotQualified, KnockedOut, Title };
    Ending ChampionshipEnding() const { return runtime_.ending; }

private:
    struct Runtime {
        bool settingUp = true;  // until the set-up's wait is over
        bool leaving = false;   // a race start, an exit or the way to the ceremony has begun
        Ending ending = Ending::None;
        eng::RoutineRef fade;
        std::string playerTeam;  // the asset name of the player's team
        bool lastSaveFailed = false;
    };

    std::array<TeamsChampionshipTeamsList*, 4> Clones();
    // The manager's groups; none without a manager.
    std::array<TeamsChampionshipTeamsList*, 4> ManagerGroups() const;
    static TeamsChampionshipManager* Manager();
    bool IsPlayersTeam(const TeamsChampionshipTeams& team) const;
    void SetTeamName(const HubText& text, const TeamsChampionshipTeams* team) const;
    void ScoreRaceJustDriven(bool knockout);
    void ShowEnding();
    void EndChampionship(Ending ending);
    void StageTitle(eng::SaveBatch& batch);
    void ReportTitle() const;
    bool CanRaceNow() const;
    void Call(bool heads);
    void StartFade(eng::Routine fade);
    void LeaveForMenuNow();
    void BackToMenuRefusing(std::string_view why);

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
