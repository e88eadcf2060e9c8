#pragma once

#include <string>

#include "engine/core/component.h"

namespace Vrek {

// Which components of a time a table shows.
enum class TimeFormat { HrMinSec = 0, MinSecMs = 1, MinSec = 2, SecMs = 3 };

// The time texts of the single-driver championship's tables. A time is rounded to the
// millisecond (halves away from zero) and split into hours 0-23, minutes 0-59, seconds 0-59 and
// milliseconds; a format shows only the components it names, dropping the larger ones. A negative
// time or one that is no number shows as 0.
class QelHelper : public eng::Component {
public:
    // "mm:ss.fff" ("01:23.457").
    static std::string FormatTime(float seconds);
    // HrMinSec "hh:mm:ss", MinSecMs "mm:ss:fff" (also any value outside the enumeration), MinSec
    // "mm:ss", SecMs "s.fff".
    static std::string FormatTime(float seconds, TimeFormat format);
};

}  // namespace Vrek
