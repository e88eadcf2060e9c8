#include <fmt/core.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/common/screen_fade.h"
#include "game/race/race_ui.h"

namespace Vrek {

namespace {

// A message fades out over half a second.
constexpr float kMessageFadePerSecond = 2;

}  // namespace

// --- Race messages -----------------------------------------------------------------------------

void RaceUI::ShowRaceInfo(std::string_view info, float time, eng::Color c) {
    if (info.empty()) return;
    StartRoutine(RaceInfo(std::string(info), time, c));
}

eng::Routine RaceUI::RaceInfo(std::string info, float time, eng::Color c) {
    const TextRef line = racingUI.raceInfo;
    if (!line || info.empty()) co_return;
    // One line on screen: while it shows (or fades) the newcomer waits its turn.
    if (!line->GetText().empty()) {
        raceInfos.push_back(std::move(info));
        co_return;
    }
    line->SetText(info);
    line->SetColor({c.r, c.g, c.b, 1});
    co_await eng::WaitForSeconds{time};
    for (float alpha = 1;;) {
        if (!line) co_return;
        alpha -= kMessageFadePerSecond * eng::Time::DeltaTime();
        line->SetAlpha(alpha);
        if (alpha <= 0) break;
        co_await eng::NextFrame{};
    }
    line->SetText("");
    if (raceInfos.empty()) co_return;
    // The newest waiting message goes first, in white for two seconds.
    std::string next = std::move(raceInfos.back());
    raceInfos.pop_back();
    StartRoutine(RaceInfo(std::move(next), kQueuedMessageSeconds, eng::Color::White()));
}

void RaceUI::ShowDriftRaceInfo(std::string_view info, eng::Color c) {
    // A newer drift message replaces the older one, and the older one's end no longer empties it.
    StopRoutine(driftMessage_);
    driftMessage_ = StartRoutine(DriftRaceInfo(std::string(info), c));
}

eng::Routine RaceUI::DriftRaceInfo(std::string info, eng::Color c) {
    const TextRef status = driftUI.driftStatus;
    if (!status) co_return;
    status->SetText(info);
    status->SetColor(c);
    co_await eng::WaitForSeconds{kDriftMessageSeconds};
    if (status) status->SetText("");
}

// --- Screen fades ------------------------------------------------------------------------------

eng::Routine RaceUI::ScreenFadeOut(float speed) {
    co_await ScreenFade::Out(screenFade, speed);
}

eng::Routine RaceUI::ScreenFadeIn(float speed, std::string scene) {
    if (!CanLoadScene(scene)) co_return;
    co_await ScreenFade::In(screenFade, speed);
    eng::SceneManager::LoadScene(scene);
}

bool RaceUI::CanLoadScene(std::string_view scene) {
    if (eng::SceneManager::IsRegistered(scene)) return true;
    eng::Log::Error(fmt::format("There is no scene named '{}'; the race stays where it is", scene));
    return false;
}

}  // namespace Vrek
