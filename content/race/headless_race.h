#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// A quick race between the first two superstock teams on a track scene, with every seat driven
// by the AI, run headless on the fixed 0.02 s step through the real race manager: from the grid
// through the countdown and GO to the results. The finish is worked out once every car is home
// or out, or a while after the player's car has finished. Each car scores the points of a teams
// championship round by its place.
struct HeadlessRaceOptions {
    std::string track = "Oval";  // a track scene's name
    int laps = 12;
    uint32_t seed = 1;
    // The cars' damage, sound, smoke and fire; off, each car is its physics and its driver alone.
    bool extras = true;
    // The race's replay recording.
    bool replay = true;
};

struct HeadlessRaceRow {
    int place = 0;
    std::string name;
    std::string team;
    int laps = 0;
    std::string totalTime;
    std::string bestLap;
    int points = 0;
    bool finished = false;
    bool knockedOut = false;
    // The extras, from GO to the results.
    int impacts = 0;       // hits the car's physics reported
    bool dented = false;   // its shell or cabin is out of shape at the end
    int wheelsLost = 0;    // wheels off at the end
    int engineDamage = 0;  // its engine damage at the end
    int topGear = 0;       // the highest gear its engine sound reached
    float topRpm = 0;      // the highest rpm it reached
    bool finite = true;    // its position and rpm stayed numbers all race
};

struct HeadlessRaceResult {
    bool ran = false;                   // false when the track is not a race scene of the game
    std::string error;                  // why it did not run
    std::vector<HeadlessRaceRow> rows;  // by place
    std::string homeTeam;
    std::string awayTeam;
    int homePoints = 0;
    int awayPoints = 0;
    int stoppages = 0;
    bool everyCarHome = false;    // every car finished or was knocked out before the results
    int mostSmoke = 0;            // the most smoke particles alive at once on the track
    int mostFire = 0;             // the same for the flames
    int replayFrames = 0;         // the frames the replay recorded (to the player's finish)
    size_t replayBytes = 0;       // what they take
    double simulatedSeconds = 0;  // from GO to the results
    double wallSeconds = 0;       // the same, on the clock
};

// Expects a clean engine with a data folder; registers the race content itself.
HeadlessRaceResult RunHeadlessRace(const HeadlessRaceOptions& options);

// The results as a table: place, name, team, laps, total time, best lap, points; then both
// teams' points.
std::string FormatResults(const HeadlessRaceResult& result);

// The extras of each car by place: hits, dented, wheels off, engine damage, top gear, top rpm.
std::string FormatExtras(const HeadlessRaceResult& result);

// The points of places 1 to 8.
const std::vector<int>& HeadlessRacePoints();

}  // namespace content
