#pragma once

#include <functional>

#include "content/menus/menu_widgets.h"

namespace eng {
class Transform;
}

namespace Vrek {
class MainMenu;
}

// The screens of the menu canvas, by topic.
namespace content::menu {

// A handler of the menu bound to a widget; it does nothing once the menu is gone.
Action Call(Vrek::MainMenu& menu, void (Vrek::MainMenu::*operation)());
Action CallWith(Vrek::MainMenu& menu, void (Vrek::MainMenu::*operation)(int), int value);

void BuildSettingsScreens(Vrek::MainMenu& menu, eng::Transform& canvas);
void BuildProgressScreens(Vrek::MainMenu& menu, eng::Transform& canvas);

}  // namespace content::menu
