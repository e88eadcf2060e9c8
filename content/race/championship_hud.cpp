/*
 * Builds the panel shown when a championship round ends: three pages, for the round's result, the
 * standings with the starting slots, and the rewards, above a shared row of buttons. Only the
 * result page starts active. The two table pages go through BuildTable, which lays out empty
 * cells, marks each with the value it shows and lists the rows in the page's component, so the
 * race code can fill them without knowing the layout. The rewards page uses plain labels instead.
 */
#include "content/race/championship_hud.h"

#include <algorithm>
#include <span>
#include <string>

#include <fmt/core.h>

#include "content/race/hud_widgets.h"
#include "engine/core/entity.h"
#include "engine/ui/rect_transform.h"
#include "game/race/qel_championship_results_panel.h"
#include "game/race/qel_grid_panel.h"
#include "game/race/qel_post_race_panel.h"
#include "game/race/qel_race_results_panel.h"
#include "game/race/qel_race_rewards_panel.h"
#include "game/race/race_entry_element.h"
#include "game/race/race_ui.h"

namespace content {

namespace {

using namespace hud;
using Anchor = eng::TextAnchor;
using Column = Vrek::UIRaceEntryElement;

constexpr eng::Vec2 kPageSize{1180, 660};
// At most the grid's sixteen cars.
constexpr int kMaxRows = 16;
// A full table is 36 + 16 * 27 = 468 high and starts 92 below the page top, so it ends at 560 of
// 660 and leaves 100 for the buttons. Larger rows eat into that space.
constexpr float kRowHeight = 27;
constexpr float kHeadingTop = -92;
constexpr int kCellFont = 18;

// The heading is both the caption shown and the name of the column's cells; the kind decides which
// value a cell gets.
struct TableColumn {
    const char* heading;
    float width;
    Column kind;
};

// The widths add up to 1080; from a left edge of 40 the table ends at 1120, inside the 1180 of the
// page.
constexpr TableColumn kRaceColumns[] = {
    {"POS", 70, Column::Position},    {"DRIVER", 300, Column::Name},
    {"CAR", 200, Column::Vehicle},    {"BEST LAP", 170, Column::BestLap},
    {"TIME", 170, Column::TotalTime}, {"GAP", 170, Column::Gap},
};
// The widths add up to 688; from a left edge of 30 the table ends at 718, just short of the slots
// table at 740. A wider or further column would run into it.
constexpr TableColumn kStandingsColumns[] = {
    {"POS", 56, Column::Position},    {"DRIVER", 232, Column::Name},
    {"CAR", 160, Column::Vehicle},    {"PTS", 72, Column::Points},
    {"R1", 56, Column::PointsRound1}, {"R2", 56, Column::PointsRound2},
    {"R3", 56, Column::PointsRound3},
};
// 400 wide, so from 740 it ends at 1140.
constexpr TableColumn kGridColumns[] = {
    {"DRIVER", 232, Column::Name},
    {"R1", 56, Column::GridsRound1},
    {"R2", 56, Column::GridsRound2},
    {"R3", 56, Column::GridsRound3},
};

// A table of marked cells: a heading row, then a row for each car of the field, which the table
// binds by their markers. Rows stay empty until the table fills them.
void BuildTable(eng::Transform& page, Vrek::RaceEntry& table, const std::string& name, float left,
                std::span<const TableColumn> columns, int rows) {
    float width = 0;
    for (const TableColumn& column : columns)
        width += column.width;
    // The box is sized for sixteen rows whatever the field, so the layout does not shift with the
    // number of cars.
    eng::Transform& box =
        Place(page, name, {0, 1}, {left, kHeadingTop}, {width, 36 + kRowHeight * kMaxRows})
            .GetTransform();
    float x = 0;
    // Headings and cells share the inset of 6 and the running sum of widths, which keeps them
    // aligned.
    for (const TableColumn& column : columns) {
        Label(box, std::string("Heading ") + column.heading, {0, 1}, {x + 6, 0},
              {column.width - 6, 30}, 16, Anchor::MiddleLeft, kCaption, column.heading);
        x += column.width;
    }
    for (int r = 0; r < rows; ++r) {
        // Rows go downwards from under the heading: the first at -34, the second at -61, the
        // sixteenth at -439.
        eng::Entity& row =
            Place(box, fmt::format("Row{}", r + 1), {0, 1},
                  {0, -34 - kRowHeight * static_cast<float>(r)}, {width, kRowHeight});
        // A faint stripe behind every other row, starting with the first.
        if (r % 2 == 0) Box(row, {1, 1, 1, 0.05f});
        float cellX = 0;
        for (const TableColumn& column : columns) {
            eng::Text& cell = Label(row.GetTransform(), column.heading, {0, 0.5f}, {cellX + 6, 0},
                                    {column.width - 8, kRowHeight}, kCellFont, Anchor::MiddleLeft);
            // The marker tells which value belongs in the cell, so columns can be reordered in the
            // arrays alone.
            cell.GetEntity().AddComponent<Vrek::RaceEntryElement>().entryElement = column.kind;
            cellX += column.width;
        }
        // Added from top to bottom, so an entry's index is its line in the table.
        table.Entries.emplace_back(&row);
    }
}

eng::Entity& Page(eng::Transform& panel, const std::string& name, std::string_view title) {
    eng::Entity& page = Stretched(panel, name);
    Label(page.GetTransform(), "Title", {0.5f, 1}, {0, -16}, {kPageSize.x - 40, 56}, 38,
          Anchor::MiddleCenter, kAccent, title);
    return page;
}

void BuildRaceResultsPage(eng::Transform& panel, int rows) {
    eng::Entity& page = Page(panel, "RaceResults", "<b>ROUND RESULT</b>");
    auto& table = page.AddComponent<Vrek::QelRaceResultsPanel>();
    BuildTable(page.GetTransform(), table, "Table", 40, kRaceColumns, rows);
}

void BuildStandingsPage(eng::Transform& panel, int rows) {
    eng::Entity& page = Page(panel, "ChampionshipResults", "<b>CHAMPIONSHIP STANDINGS</b>");
    page.SetActive(false);
    eng::Transform& p = page.GetTransform();
    auto& standings = page.AddComponent<Vrek::QelChampionshipResultsPanel>();
    Label(p, "RoundCaption", {0, 1}, {40, -50}, {120, 30}, 18, Anchor::MiddleLeft, kCaption,
          "ROUND");
    standings.championshipRound =
        &Label(p, "Round", {0, 1}, {118, -50}, {120, 30}, 22, Anchor::MiddleLeft, kAccent);
    BuildTable(p, standings, "Standings", 30, kStandingsColumns, rows);
    // The slots need a component of their own, since each one holds a single list of rows. Being
    // under the standings page, the Grid entity is hidden and shown with it.
    eng::Entity& grid = Stretched(p, "Grid");
    Label(p, "GridCaption", {0, 1}, {740, -50}, {400, 30}, 18, Anchor::MiddleLeft, kCaption,
          "STARTING SLOTS");
    BuildTable(p, grid.AddComponent<Vrek::QelGridPanel>(), "GridTable", 740, kGridColumns, rows);
}

void BuildRewardsPage(eng::Transform& panel) {
    eng::Entity& page = Stretched(panel, "RaceRewards");
    page.SetActive(false);
    eng::Transform& p = page.GetTransform();
    auto& rewards = page.AddComponent<Vrek::QelRaceRewardsPanel>();
    rewards.rewardTitle = &Label(p, "Title", {0.5f, 1}, {0, -60}, {kPageSize.x - 40, 70}, 46,
                                 Anchor::MiddleCenter, kAccent);
    rewards.rewardCurrency =
        &Label(p, "Currency", {0.5f, 0.5f}, {0, 90}, {1000, 50}, 28, Anchor::MiddleCenter);
    rewards.rewardVehicle =
        &Label(p, "Vehicle", {0.5f, 0.5f}, {0, 30}, {1000, 50}, 28, Anchor::MiddleCenter);
    rewards.rewardTrack =
        &Label(p, "Track", {0.5f, 0.5f}, {0, -30}, {1000, 50}, 28, Anchor::MiddleCenter);
    // The page's own words: what the championship paid waits in the kit garage, which pays it in.
    rewards.rewardTitleString = "<b>CHAMPIONSHIP OVER</b>";
    rewards.rewardCurrencyString = "Your prize money waits for you in the kit garage.";
    rewards.rewardVehicleString = "The trophy of a title you won stands in the kit garage.";
    rewards.rewardTrackString = "Thanks for racing!";
}

}  // namespace

void BuildChampionshipCompletePanel(eng::Transform& complete, Vrek::RaceUI& ui, int field) {
    eng::Entity& panel = Place(complete, "PostRacePanel", {0.5f, 0.5f}, {0, 0}, kPageSize);
    // Nearly opaque: the tables are read over a busy track.
    Box(panel, {kPanel.r, kPanel.g, kPanel.b, 0.94f});
    ui.championshipResultsPanel = &panel;
    ui.displayRewardsPanel = true;
    auto& post = panel.AddComponent<Vrek::QelPostRacePanel>();
    eng::Transform& p = panel.GetTransform();
    // At least one row and never more than the box holds: a field of 0 gives 1, a field of 20
    // gives 16.
    const int rows = std::clamp(field, 1, kMaxRows);
    BuildRaceResultsPage(p, rows);
    BuildStandingsPage(p, rows);
    BuildRewardsPage(p);
    // The panel wires its own controls before its first frame; the exit's action is the scene's.
    eng::Text* label = nullptr;
    // The first three buttons get no action here. The label is only an output the call requires;
    // each call may overwrite it and nothing reads it.
    post.continueButton = &PanelButton(p, "Continue", "CONTINUE", -330, label, 24);
    post.watchReplayButton = &PanelButton(p, "WatchReplay", "REPLAY", -110, label, 24);
    post.restartRaceButton = &PanelButton(p, "Restart", "RESTART", 110, label, 24);
    // The HUD is looked up at the press instead of captured, so a press after it has gone does
    // nothing.
    post.exitButton = &PanelButton(p, "Exit", "EXIT", 330, 24, [] {
        if (Vrek::RaceUI* hud = Vrek::RaceUI::instance.Get()) hud->Exit();
    });
}

}  // namespace content
