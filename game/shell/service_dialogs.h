#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Button;
class Entity;
class Text;
}  // namespace eng

namespace Vrek {

// Shows what the platform services ask the player to see: their alerts (the first one at a time,
// over everything, with its buttons) and the achievements view with the progress of each
// achievement. Kept across loads from the logo scene on; the widgets are set with the scene.
class ServiceDialogs : public eng::Component {
public:
    static constexpr size_t kMaxButtons = 3;

    eng::Handle<eng::Entity> alertPanel;
    eng::Handle<eng::Text> alertTitle;
    eng::Handle<eng::Text> alertMessage;
    std::array<eng::Handle<eng::Button>, kMaxButtons> alertButtons;
    std::array<eng::Handle<eng::Text>, kMaxButtons> alertButtonLabels;
    eng::Handle<eng::Entity> achievementsPanel;
    eng::Handle<eng::Text> achievementsList;
    eng::Handle<eng::Button> achievementsClose;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // "firstderbyteamswin  100%" lines, in id order; a line saying so when there are none.
    static std::string AchievementLines();

private:
    void ShowAlert() const;
    void ShowAchievements() const;
};

}  // namespace Vrek
