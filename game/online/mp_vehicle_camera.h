#pragma once

#include "engine/core/component.h"

// A marker the online car templates may carry; it does nothing.
class MPVehicleCamera : public eng::Component {};
