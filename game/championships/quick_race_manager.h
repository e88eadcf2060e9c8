#pragma once

#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/championships/teams_drivers.h"

namespace Vrek {

// The two teams of a two-team race, carried from the scene that starts the race into the track
// scene on the kept object "QuickRace", and the points each team scored there.
class QuickRaceManager : public eng::Component {
public:
    static constexpr const char* kCarrierName = "QuickRace";

    // The newest context; a destroyed one counts as none.
    static eng::Handle<QuickRaceManager> instance;
    static QuickRaceManager* Current();

    // The creator sets both teams in the frame it adds the component; from the first frame on
    // they point at copies this context owns.
    eng::Handle<TeamsDrivers> team1;
    eng::Handle<TeamsDrivers> team2;
    std::array<int, 4> grids1{0, 3, 4, 7};
    std::array<int, 4> grids2{1, 2, 5, 6};
    bool playerPole = true;
    int team1Points = 0;
    int team2Points = 0;

    void Awake() override;
    void Start() override;

    // Shuffles both copies' racers; their order decides who goes to which grid slot.
    void ShuffleDrivers();
    // Hands both teams' points to a running teams championship; does nothing without one.
    void AllocateTeamsPoints() const;

private:
    std::unique_ptr<TeamsDrivers> team1Copy_;
    std::unique_ptr<TeamsDrivers> team2Copy_;
};

// Creates the carrier object with both teams, as the menus and the teams championship do before
// they load the track scene.
QuickRaceManager& CreateQuickRace(const TeamsDrivers& playerTeam, const TeamsDrivers& opponentTeam);

}  // namespace Vrek
