#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {

// The race's replay recorder as the race sees it: the replay component derives from this and sits
// on the race manager's object.
class ReplayRecorderControl : public eng::Component {
public:
    // Binds one slot to each car and records every physics step from then on.
    virtual void GetRacersAndStartRecording(const std::vector<eng::Handle<eng::Entity>>& cars) = 0;
    virtual int TotalFrames() const = 0;
    virtual void StopRecording() = 0;
    // Plays the recording from its first frame.
    virtual void StartPlaying() = 0;
    // The player's own request to watch: the cinematic camera, every recorded car's input off.
    virtual void ViewReplay() = 0;
    virtual std::vector<eng::Handle<eng::Entity>> RecordedCars() const = 0;
    // A wheel a car's damage threw off, to be shown again in the replay.
    virtual void AddBrokenWheelsToReplay(eng::Entity& wheel) = 0;
};

}  // namespace Vrek
