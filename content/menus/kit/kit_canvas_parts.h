#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/menus/menu_widgets.h"
#include "engine/core/handle.h"

namespace eng {
class Dropdown;
class Entity;
class InputField;
class Text;
class Transform;
}  // namespace eng

namespace Vrek {
class MenuManager;
class QelChampionshipData;
class QelMenuChampionshipPanel;
}  // namespace Vrek

// The kit menu's screens, by topic; the widgets are the main menu's (content/menus/menu_widgets).
namespace content::kit_menu {

using menu::Action;

// A handler of the kit menu bound to a widget; it does nothing once the menu is gone.
Action Call(Vrek::MenuManager& menu, void (Vrek::MenuManager::*operation)());
Action CallWith(Vrek::MenuManager& menu, void (Vrek::MenuManager::*operation)(int), int value);

// A row of an adjuster: its caption, "<" and ">" passing -1 and +1, and the value between them.
eng::Text& Adjuster(Vrek::MenuManager& menu, eng::Transform& parent, std::string name, float y,
                    std::string_view caption, void (Vrek::MenuManager::*adjust)(int));
// A caption over a value on a card; returns the value's text.
eng::Text& Readout(eng::Transform& parent, std::string name, eng::Vec2 position,
                   std::string_view caption, float width = 200);
// A list to choose from, showing the chosen option.
eng::Dropdown& Choices(eng::Transform& parent, std::string name, eng::Vec2 anchor,
                       eng::Vec2 position, eng::Vec2 size, std::vector<std::string> options);
// A line of text to type into.
eng::InputField& TextEntry(eng::Transform& parent, std::string name, eng::Vec2 anchor,
                           eng::Vec2 position, eng::Vec2 size, int characterLimit);
// A panel over the whole screen that hides what is behind it, with its heading.
eng::Transform& Page(eng::Transform& canvas, const char* name, const char* heading,
                     eng::Handle<eng::Entity>& panel);

void BuildTrackScreen(Vrek::MenuManager& menu, eng::Transform& canvas);
void BuildSpecialEventScreen(Vrek::MenuManager& menu, eng::Transform& canvas);
void BuildSettingsScreen(Vrek::MenuManager& menu, eng::Transform& canvas);
// The championship browser (returned, for the prompt it shares with the menu), the trophy room,
// the info page, the won-car panel and the saved-game panel.
Vrek::QelMenuChampionshipPanel& BuildPages(
    Vrek::MenuManager& menu, eng::Transform& canvas,
    const std::vector<eng::Handle<Vrek::QelChampionshipData>>& championships);
void BuildLoadingPanel(Vrek::MenuManager& menu, eng::Transform& canvas);

}  // namespace content::kit_menu
