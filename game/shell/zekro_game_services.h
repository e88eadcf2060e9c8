#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/platform/game_services.h"
#include "game/shell/service_subscriptions.h"

// Signs the player in to the platform's game services, keeps the display name and reports
// achievement progress. Nothing here waits for the platform: answers arrive later and only set
// the class-level state or write log lines. While the player is not signed in, reports are dropped.
class Zekro_GameServices : public eng::Component {
public:
    static eng::Handle<Zekro_GameServices> instance;  // the one that started last
    static bool IsAuthenticated;                      // stays true for the run once signed in
    static std::string localPlayer;
    // The signed-in player's display name, kept for the run so a later scene finds it even when
    // the component that signed in has gone.
    static std::string signedInName;

    std::string localName;  // set on this component when the platform reports the sign-in

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnAuthStatusChange(const eng::AuthResult& result, const std::string& error);

    static void ShowAchievements();
    // Hands the id and the percentage (not clamped) to the platform while signed in; dropped
    // otherwise, and never sent later.
    static void ReportAchievement(std::string_view achievementId, double percentageCompleted);
    // Writes the signed-in name to "PlayerName"; an empty name leaves the stored one. True when
    // written.
    static bool StorePlayerName();

    static void ResetState();

private:
    Vrek::ServiceSubscriptions subscriptions_;
};
