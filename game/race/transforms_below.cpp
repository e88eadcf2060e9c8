/*
 * Flattens a transform hierarchy into a list of handles, returning early when the container handle
 * is empty.
 */
#include "game/race/transforms_below.h"

#include "engine/core/entity.h"

namespace Vrek {

std::vector<eng::Handle<eng::Transform>> TransformsBelow(
    const eng::Handle<eng::Transform>& container) {
    std::vector<eng::Handle<eng::Transform>> out;
    const eng::Transform* root = container.Get();
    if (root == nullptr) return out;
    for (eng::Transform* t : root->GetEntity().GetComponentsInChildren<eng::Transform>()) {
        // The component search also yields the root's own transform, so it is skipped here.
        if (t != root) out.emplace_back(t);
    }
    return out;
}

}  // namespace Vrek
