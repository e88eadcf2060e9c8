/*
 * Builds the panels that end a race and stores references to their parts in RaceUI, PostRaceUI and
 * QelPromptPanel. BuildRaceEndPanels makes the complete panel first, then the prompts, and last
 * the buttons that open those prompts from panels built elsewhere. Those other panels and buttons
 * must already be in `ui`, as an empty reference is skipped silently. Button callbacks either look
 * up the current RaceUI when pressed or hold a reference to a component on this canvas.
 */
#include "content/race/race_results_hud.h"

#include <array>
#include <string>

#include "content/race/championship_hud.h"
#include "content/race/hud_widgets.h"
#include "engine/core/entity.h"
#include "engine/ui/image.h"
#include "game/championships/qel_championship_manager.h"
#include "game/race/post_race_ui.h"
#include "game/race/qel_prompt_panel.h"
#include "game/race/race_ui.h"

namespace content {

namespace {

using namespace hud;
using Anchor = eng::TextAnchor;
using Vrek::PostRaceUI;
using Vrek::RaceUI;

constexpr eng::Vec2 kResultsSize{1140, 640};
constexpr int kResultRows = 8;
constexpr float kRowHeight = 38;
// Offsets run down from the panel's top edge, so they are negative. Row 1 is at -196 and row 8 at
// -196 - 7 x 38 = -462; more or taller rows push the table towards the buttons at the bottom.
constexpr float kFirstRowTop = -196;
constexpr int kCellFont = 22;

// A column ties its heading and width to the RacerInfoUI member that receives its text, so one
// loop can fill every cell of a row.
struct Column {
    const char* heading;
    float width;
    RaceUI::TextRef RaceUI::RacerInfoUI::*cell;
};

// The widths add up to 1100. Starting at x = 20 the table ends at 1120, which leaves the same
// margin of 20 on the right of the 1140 wide panel.
constexpr std::array<Column, 7> kColumns{{
    {"POS", 70, &RaceUI::RacerInfoUI::position},
    {"DRIVER", 270, &RaceUI::RacerInfoUI::name},
    {"CAR", 100, &RaceUI::RacerInfoUI::vehicleName},
    {"TEAM", 230, &RaceUI::RacerInfoUI::team},
    {"BEST LAP", 150, &RaceUI::RacerInfoUI::bestLapTime},
    {"TIME", 150, &RaceUI::RacerInfoUI::totalTime},
    {"STATUS", 130, &RaceUI::RacerInfoUI::progress},
}};

// Looked up at each press instead of captured, and null when there is no current RaceUI, so
// callers test it first.
RaceUI* Hud() {
    return RaceUI::instance.Get();
}

// Headings and cells walk the same columns from the same x, which keeps them aligned.
void BuildTable(eng::Transform& box, RaceUI& ui) {
    float x = 20;
    for (const Column& column : kColumns) {
        Label(box, std::string("Heading ") + column.heading, {0, 1}, {x, kFirstRowTop + 36},
              {column.width, 30}, 18, Anchor::MiddleLeft, kCaption, column.heading);
        x += column.width;
    }
    // Starts from an empty list, so element 0 is the first row built here and no reference from an
    // earlier table remains.
    ui.raceResults.clear();
    for (int row = 0; row < kResultRows; ++row) {
        const float top = kFirstRowTop - kRowHeight * static_cast<float>(row);
        if (row % 2 == 0) {
            Box(Place(box, "Stripe " + std::to_string(row + 1), {0.5f, 1}, {0, top},
                      {kResultsSize.x - 30, kRowHeight}),
                {1, 1, 1, 0.05f});
        }
        RaceUI::RacerInfoUI cells;
        float cellX = 20;
        for (const Column& column : kColumns) {
            // The member pointer picks the field to fill. Cells are 8 narrower than their column,
            // so a long driver name gets 262 of 270 and keeps a gap to the next text. All cells in
            // a row share one entity name and are told apart only through these references.
            cells.*column.cell =
                &Label(box, "Row " + std::to_string(row + 1), {0, 1}, {cellX, top},
                       {column.width - 8, kRowHeight}, kCellFont, Anchor::MiddleLeft);
            cellX += column.width;
        }
        ui.raceResults.push_back(cells);
    }
}

// Both button rows of the results panel use this same strip, so only one of them should be active
// at a time.
eng::Entity& ButtonRow(eng::Transform& parent, std::string name) {
    return Place(parent, std::move(name), {0.5f, 0}, {0, 0}, {kResultsSize.x, 110});
}

// Takes one of two forms: the championship pages when a championship is current, otherwise the
// single race's results with a PostRaceUI. Both forms set driftResultsPanel.
void BuildCompletePanel(eng::Transform& canvas, RaceUI& ui) {
    eng::Entity& complete = Stretched(canvas, "RaceCompletePanel");
    complete.SetActive(false);
    ui.raceCompletePanel = &complete;
    // A single-driver championship's round ends on its own pages, whose Continue leads on to the
    // next round; the carrier is kept across the load, so the scene is built knowing it.
    if (const auto* championship = Vrek::QelChampionshipManager::Current()) {
        // Without championship data the pages are built for zero racers.
        const auto* data = championship->qelchampionshipData.Get();
        BuildChampionshipCompletePanel(
            complete.GetTransform(), ui,
            data != nullptr ? static_cast<int>(data->qelchampionshipRacers.size()) : 0);
        ui.driftResultsPanel = &Stretched(complete.GetTransform(), "DriftResults");
        return;
    }
    // The callbacks below capture this component by reference, so it has to stay on the panel as
    // long as its buttons can be pressed.
    PostRaceUI& post = complete.AddComponent<PostRaceUI>();
    eng::Transform& c = complete.GetTransform();

    eng::Entity& results = Place(c, "RaceResults", {0.5f, 0.5f}, {0, 0}, kResultsSize);
    Box(results, kPanel);
    ui.raceResultsPanel = post.raceResultsPanel = &results;
    eng::Transform& r = results.GetTransform();
    Label(r, "Title", {0.5f, 1}, {0, -16}, {kResultsSize.x - 40, 56}, 40, Anchor::MiddleCenter,
          kAccent, "<b>RACE COMPLETE</b>");
    ui.winningTeamLogo =
        &Box(Place(r, "WinningTeamLogo", {0.5f, 1}, {-240, -84}, {56, 56}), eng::Color::White());
    ui.winningTeamName =
        &Label(r, "WinningTeamName", {0.5f, 1}, {40, -84}, {440, 56}, 30, Anchor::MiddleLeft);
    BuildTable(r, ui);

    // This row starts active and the RaceResultsButtons row starts hidden, so the choice comes
    // before the controls that leave the results.
    eng::Entity& choice = ButtonRow(r, "CalculateResultsButtons");
    post.calculateResultsButtons = &choice;
    PanelButton(choice.GetTransform(), "WatchRace", "WATCH RACE", -120, 30,
                [&post] { post.WatchRace(); });
    PanelButton(choice.GetTransform(), "CalculateResults", "RESULTS", 120, 30,
                [&post] { post.CalculateRaceResults(); });

    eng::Entity& controls = ButtonRow(r, "RaceResultsButtons");
    controls.SetActive(false);
    post.raceResultsButtons = &controls;
    PanelButton(controls.GetTransform(), "Continue", "CONTINUE", -345, 30, [] {
        if (RaceUI* hud = Hud()) hud->ChampionshipContinue();
    });
    PanelButton(controls.GetTransform(), "Replay", "REPLAY", -115, 30, [] {
        if (RaceUI* hud = Hud()) hud->WatchReplay();
    });
    PanelButton(controls.GetTransform(), "Restart", "RESTART", 115, 30, [] {
        if (RaceUI* hud = Hud()) hud->Restart();
    });
    PanelButton(controls.GetTransform(), "Exit", "EXIT", 345, 30, [] {
        if (RaceUI* hud = Hud()) hud->Exit();
    });

    // A sibling of the results panel, not a child, so it can be shown while the results are
    // hidden. Its button makes the same call as RESULTS in the choice row.
    eng::Entity& watching = Place(c, "WatchRacePanel", {0.5f, 0}, {0, 24}, {640, 120});
    Box(watching, kPanel);
    watching.SetActive(false);
    post.watchRacePanel = &watching;
    Label(watching.GetTransform(), "Caption", {0.5f, 1}, {0, -8}, {600, 36}, 24,
          Anchor::MiddleCenter, kCaption, "WATCHING THE RACE");
    PanelButton(watching.GetTransform(), "CalculateResults", "RESULTS", 0, 12,
                [&post] { post.CalculateRaceResults(); });

    eng::Entity& calculating =
        Overlay(c, "CalculatingResultsPanel", "<b>CALCULATING RESULTS...</b>", kAccent, {620, 110});
    post.calculatingResultsPanel = &calculating;

    ui.driftResultsPanel = &Stretched(c, "DriftResults");
}

// A prompt over another panel covers it and takes the pointer, so only its own buttons answer.
void MakeModal(eng::Entity& panel) {
    // The panel must carry an Image on its own entity, because the result is used without a null
    // test.
    auto* box = panel.GetComponent<eng::Image>();
    // Keeps the panel colour but forces full opacity, so the panel underneath does not show
    // through.
    box->SetColor({kPanel.r, kPanel.g, kPanel.b, 1});
    box->SetRaycastTarget(true);
}

// A question with YES and NO under it; `text` receives the prompt.
eng::Entity& Prompt(eng::Transform& canvas, std::string name, std::string_view title,
                    eng::Handle<eng::Text>& text) {
    eng::Entity& panel = Overlay(canvas, std::move(name), title);
    MakeModal(panel);
    text = &Label(panel.GetTransform(), "Prompt", {0.5f, 0.5f}, {0, 10}, {640, 110}, 26,
                  Anchor::MiddleCenter);
    return panel;
}

Vrek::QelPromptPanel& BuildPrompts(eng::Transform& canvas) {
    // AddPanelNavigation finds this entity by its name and parent, so a rename or a move has to be
    // matched there.
    eng::Entity& holder = Stretched(canvas, "Prompts");
    auto& prompts = holder.AddComponent<Vrek::QelPromptPanel>();
    eng::Transform& h = holder.GetTransform();

    eng::Entity& exit = Prompt(h, "ExitPrompt", "<b>EXIT RACE</b>", prompts.promptText);
    prompts.promptPanel = &exit;
    // Relies on Overlay adding the title as its first child. Anything placed before it would make
    // promptTitle refer to the wrong entity.
    prompts.promptTitle = exit.GetTransform().GetChild(0).GetEntity().GetComponent<eng::Text>();
    prompts.accept = &PanelButton(exit.GetTransform(), "Accept", "YES", -110, 40,
                                  [&prompts] { prompts.AcceptPrompt(); });
    prompts.cancel = &PanelButton(exit.GetTransform(), "Cancel", "NO", 110, 40,
                                  [&prompts] { prompts.ClosePromptPanel(); });

    // The retire question has its own panel and text, so it does not overwrite the wording of the
    // exit prompt.
    eng::Entity& retire = Prompt(h, "RetirePrompt", "<b>RETIRE</b>", prompts.retirePromptText);
    prompts.retirePromptPanel = &retire;
    PanelButton(retire.GetTransform(), "Accept", "YES", -110, 40,
                [&prompts] { prompts.AcceptRetirePrompt(); });
    PanelButton(retire.GetTransform(), "Cancel", "NO", 110, 40,
                [&prompts] { prompts.DeclineRetirePrompt(); });
    return prompts;
}

}  // namespace

void BuildRaceEndPanels(eng::Transform& canvas, RaceUI& ui) {
    BuildCompletePanel(canvas, ui);
    Vrek::QelPromptPanel& prompts = BuildPrompts(canvas);
    if (ui.retireButton) {
        // Adds to a button that already exists, so a second build on the same `ui` would add a
        // second listener.
        ui.retireButton->OnClick().AddListener([&prompts] { prompts.ShowRetirePromptPanel(); });
    }
    if (ui.restartButton) {
        ui.restartButton->OnClick().AddListener([] {
            if (RaceUI* hud = Hud()) hud->Restart();
        });
    }
    // Whichever pause panels exist get an EXIT that asks first, unlike the EXIT on the results,
    // which leaves at once.
    for (const RaceUI::PanelRef& pause : {ui.pausePanel, ui.championshipPausePanel}) {
        if (!pause) continue;
        PanelButton(pause->GetTransform(), "Exit", "EXIT", 230, 40,
                    [&prompts] { prompts.ShowPromptPanel(); });
    }
    if (ui.noRestartsPromptPanel) {
        MakeModal(*ui.noRestartsPromptPanel);
        PanelButton(ui.noRestartsPromptPanel->GetTransform(), "Close", "OK", 0, 40, [] {
            if (RaceUI* hud = Hud()) hud->CloseNoRestartsPanel();
        });
    }
}

}  // namespace content
