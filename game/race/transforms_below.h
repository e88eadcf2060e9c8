#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace Vrek {

// Every active transform below `container` at any depth, in hierarchy order, the container
// itself left out; empty for an empty handle or an inactive container.
std::vector<eng::Handle<eng::Transform>> TransformsBelow(
    const eng::Handle<eng::Transform>& container);

}  // namespace Vrek
