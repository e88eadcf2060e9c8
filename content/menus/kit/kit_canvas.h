#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace Vrek {
class MenuManager;
class QelChampionshipData;
}  // namespace Vrek

namespace content {

// The kit menu's screens over the garage, in the scene being built: the twelve screen panels with
// their buttons, arrows, adjusters and settings controls bound to `menu`, the car set-up panel,
// the purchase prompt, the paint and rim buttons of `menu`'s lists, the loading panel, and the
// keyboard and pad navigation, and the championship browser over `championships`. Readable at
// 1280 x 720 and scaled with the window.
void BuildKitCanvas(Vrek::MenuManager& menu,
                    const std::vector<eng::Handle<Vrek::QelChampionshipData>>& championships);

}  // namespace content
