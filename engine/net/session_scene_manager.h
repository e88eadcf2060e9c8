#pragma once

#include "engine/core/component.h"

namespace eng {

// The session's scene manager. Every peer loads the session's scene itself before it starts (a
// hello for another scene is refused), so there is nothing for it to load: it does nothing.
class SessionSceneManager : public Component {};

}  // namespace eng
