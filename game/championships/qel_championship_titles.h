#pragma once

#include <array>
#include <string_view>

namespace Vrek {

// The single-driver championship titles: the championship's name as the race compares it, and
// the preferences-store flag (int 1) a won title sets, in the order the trophy room reads them.
struct QelChampionshipTitle {
    std::string_view championshipName;
    std::string_view key;
};

struct QelChampionshipTitles {
    static constexpr std::array<QelChampionshipTitle, 11> kTitles{{
        {"Rotorua Champs", "RotoruaChamps"},
        {"Kihikihi Champs", "KihikihiChamps"},
        {"Palmerston North Champs", "PalmyChamps"},
        {"Wanganui Champs", "WanganuiChamps"},
        {"Gisborne Champs", "GisborneChamps"},
        {"Wellington Champs", "WellingtonChamps"},
        {"NorthIslandChamps", "NorthIslandChamps"},
        {"NZ Grand Prix", "NZGPChamps"},
        {"Global 248s", "Global248sChamps"},
        {"World 240s Superstock Champs", "World240sChamps"},
        {"NZ Champs", "NZChamps"},
    }};
    // Float counters of won titles; the second only for "NZ Champs".
    static constexpr std::string_view kChampionshipWins = "ChampionshipWins";
    static constexpr std::string_view kNZChampsWins = "NZChampsWins";
    static constexpr std::string_view kNZChampsName = "NZ Champs";

    // The flag a title of `championshipName` sets; empty for a name no title has.
    static constexpr std::string_view KeyFor(std::string_view championshipName) {
        for (const QelChampionshipTitle& title : kTitles) {
            if (title.championshipName == championshipName) return title.key;
        }
        return {};
    }
};

}  // namespace Vrek
