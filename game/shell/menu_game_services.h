#pragma once

#include "engine/core/component.h"

// The main menu's achievements button.
class MenuGameServices : public eng::Component {
public:
    void ShowAchievements();
};
