/*
 * Shows or hides each trophy by its stored title flag, pairing a table of member pointers with the
 * title table by index, so both tables must keep the same order.
 */
#include "game/menus/kit/trophy_room.h"

#include <array>

#include "engine/storage/player_prefs.h"
#include "game/championships/qel_championship_titles.h"

namespace Vrek {

namespace {

using Trophy = eng::Handle<eng::Entity> TrophyRoom::*;
using Titles = QelChampionshipTitles;

// The trophy of each title, in the order of the titles ("RotoruaChamps" ... "NZChamps").
constexpr std::array<Trophy, Titles::kTitles.size()> kTrophies{
    &TrophyRoom::rotoruaChampsTrophy,     &TrophyRoom::kihikihiChampsTrophy,
    &TrophyRoom::palmyChampsTrophy,       &TrophyRoom::wanganuiChampsTrophy,
    &TrophyRoom::gisborneChampsTrophy,    &TrophyRoom::wellingtonChampsTrophy,
    &TrophyRoom::northIslandChampsTrophy, &TrophyRoom::nzGrandPrixTrophy,
    &TrophyRoom::global248sTrophy,        &TrophyRoom::world240sTrophy,
    &TrophyRoom::nzChampsTrophy,
};

}  // namespace

void TrophyRoom::Start() {
    for (size_t i = 0; i < kTrophies.size(); ++i) {
        // A trophy without an entity is skipped. A flag that was not stored reads 0, which hides
        // the trophy even if it was visible before.
        if (eng::Entity* trophy = (this->*kTrophies[i]).Get())
            trophy->SetActive(eng::PlayerPrefs::GetInt(Titles::kTitles[i].key, 0) == 1);
    }
}

}  // namespace Vrek
