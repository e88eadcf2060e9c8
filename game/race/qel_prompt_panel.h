#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Vrek {

// The two questions asked before the player leaves a race: exit to the menu, or retire from the
// race. Accepting the retire prompt retires the player; declining only hides it. Both are asked
// from the pause menu and close with it when the race resumes another way (the pause key, the
// HUD's pause button), so no question stands over a running race.
class QelPromptPanel : public eng::Component {
public:
    eng::Handle<eng::Entity> promptPanel;
    eng::Handle<eng::Entity> retirePromptPanel;
    eng::Handle<eng::Text> promptTitle;
    eng::Handle<eng::Text> promptText;
    eng::Handle<eng::Button> accept;
    eng::Handle<eng::Button> cancel;
    eng::Handle<eng::Text> retirePromptText;

    void Update() override;

    void ShowPromptPanel();
    void CreatePromptPanel(std::string_view prompt);
    void AcceptPrompt();
    void ClosePromptPanel();

    void ShowRetirePromptPanel();
    void CreateRetirePromptPanel(std::string_view prompt);
    void AcceptRetirePrompt();
    // Hides the retire prompt and marks the player retired: the accept path.
    void CloseRetirePromptPanel();
    // Hides the retire prompt and nothing else: the decline path.
    void DeclineRetirePrompt();
};

}  // namespace Vrek
