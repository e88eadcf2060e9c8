/*
 * Gives the HUD canvas a MenuNavigator, the panels it works in and a highlight. The panels are
 * read from `ui` once, so they must be built first.
 */
#include "content/race/race_hud_navigation.h"

#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/menus/menu_navigator.h"
#include "game/race/race_ui.h"

namespace content {

void AddPanelNavigation(eng::Canvas& canvas, const Vrek::RaceUI& ui) {
    auto& navigator = canvas.GetEntity().AddComponent<Vrek::MenuNavigator>();
    navigator.canvas = &canvas;
    navigator.roots = {ui.startingGridPanel,      ui.championshipGridPanel, ui.pausePanel,
                       ui.championshipPausePanel, ui.failRacePanel,         ui.raceCompletePanel,
                       ui.noRestartsPromptPanel,  ui.setupsPanel,           ui.replayPanel};
    // Found by name: unless BuildRaceEndPanels has already made this entity, the prompts are left
    // out of the roots.
    if (eng::Transform* prompts = canvas.GetTransform().Find("Prompts"))
        navigator.roots.emplace_back(&prompts->GetEntity());
    navigator.highlight = &ui::FocusHighlight(canvas.GetTransform(), look::kAccent);
}

}  // namespace content
