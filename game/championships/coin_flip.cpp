/*
 * Makes the draw for pole and plays it out on the coin. TossForPole settles the outcome and stores
 * it before anything moves; setting flip then lets Update run Toss each frame until the coin has
 * landed, after which ShowResult takes over. Rearm must come before another toss, since goingUp
 * stays false after the first.
 */
#include "game/championships/coin_flip.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/storage/player_prefs.h"
#include "game/common/race_keys.h"
#include "game/common/widget_helpers.h"

namespace Vrek {

using widgets::SetText;
using widgets::Show;

void CoinFlip::Start() {
    originalRot = GetTransform().Rotation();
    restPosition_ = GetTransform().Position();
    landHeight = kLandHeight;
    ShowCalls(true);
}

void CoinFlip::Rearm() {
    // Without a toss there is nothing to undo, and restPosition_ holds the coin's place only once
    // Start has run.
    if (!flip && !hasFlipped) return;
    flip = false;
    hasFlipped = false;
    // A new toss rises again, from where the first one started.
    goingUp = true;
    GetTransform().SetPositionAndRotation(restPosition_, originalRot);
    if (HeadsOrTailsText) HeadsOrTailsText->SetText("");
    ShowCalls(true);
}

void CoinFlip::ShowCalls(bool shown) {
    Show(HeadsButton, shown);
    Show(TailsButton, shown);
    Show(StartRaceButton, !shown);
}

void CoinFlip::Update() {
    // Toss clears flip in the frame that finds the coin landed, so the result shows in that same
    // frame. ShowResult then repeats every frame until Rearm clears hasFlipped.
    if (flip) {
        Toss();
        if (flip) return;
    }
    if (hasFlipped) ShowResult();
}

std::string_view CoinFlip::ResultText(bool heads, bool playerCalledHeads) {
    if (heads) {
        return playerCalledHeads ? "Heads! Player's Team Starts on Pole"
                                 : "Heads! Opponent's Team Starts on Pole";
    }
    return playerCalledHeads ? "Tails! Opponent's Team Starts on Pole"
                             : "Tails! Player's Team Starts on Pole";
}

eng::Quat CoinFlip::RestRotation(bool heads) const {
    // Multiplying on the right makes the half turn about the coin's own axis, not the world's.
    return heads ? originalRot : originalRot * eng::Quat::AngleAxis(180, eng::Vec3::Right());
}

void CoinFlip::Toss() {
    Show(HeadsButton, false);
    Show(TailsButton, false);
    eng::Transform& coin = GetTransform();
    const float dt = eng::Time::DeltaTime();
    coin.Rotate(eng::Vec3::Forward(), dt * static_cast<float>(rotationSpeed), eng::Space::Self);

    const float height = coin.Position().y;
    if (goingUp && height < static_cast<float>(maxHeight - 1)) {
        coin.Translate(eng::Vec3::Up() * (dt * static_cast<float>(moveSpeed)), eng::Space::World);
        return;
    }
    // With maxHeight 4 the coin turns at y = 3. The flag keeps it falling; on height alone it
    // would climb again as soon as it dropped below 3.
    goingUp = false;
    if (height > landHeight) {
        coin.Translate(eng::Vec3::Down() * (dt * static_cast<float>(moveSpeed)), eng::Space::World);
    } else {
        flip = false;
    }
    hasFlipped = true;
}

void CoinFlip::ShowResult() {
    Show(StartRaceButton, true);
    // Set outright from originalRot, which discards whatever angle the spin stopped at.
    GetTransform().SetRotation(RestRotation(isHeads));
    if (HeadsOrTailsText) HeadsOrTailsText->SetText(ResultText(isHeads, playerChoseHeads));
}

// The player's call is not passed on to the coin: the caller must set playerChoseHeads itself, or
// the text can contradict the stored pole.
bool TossForPole(CoinFlip* coin, bool playerChoseHeads) {
    const bool heads = eng::Random::Range(0, 2) == 0;
    eng::Log::Info(heads ? "HEADS!" : "TAILS!");
    const bool pole = playerChoseHeads == heads;
    eng::PlayerPrefs::SetInt(Keys::kPlayerPole, pole ? 1 : 0);
    if (coin != nullptr) {
        coin->isHeads = heads;
        coin->flip = true;
    }
    return pole;
}

}  // namespace Vrek
