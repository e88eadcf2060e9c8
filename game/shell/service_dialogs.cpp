/*
 * Mirrors the state of the game services into two panels by polling it every LateUpdate. Button
 * presses go the other way, straight to the services, and the panels change only when a later poll
 * sees the new state. No copy of the alerts or achievements is held here, so there is nothing to
 * keep in step.
 */
#include "game/shell/service_dialogs.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/platform/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Vrek {

namespace {

// Called every frame, so it calls SetActive only when the state really changes; an empty handle is
// skipped.
void SetShown(const eng::Handle<eng::Entity>& entity, bool shown) {
    if (eng::Entity* e = entity.Get(); e != nullptr && e->ActiveSelf() != shown)
        e->SetActive(shown);
}

void SetText(const eng::Handle<eng::Text>& text, std::string_view value) {
    if (eng::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void ServiceDialogs::Awake() {
    eng::KeepAcrossLoads(GetEntity());
}

void ServiceDialogs::Start() {
    for (size_t i = 0; i < kMaxButtons; ++i) {
        if (eng::Button* button = alertButtons[i].Get()) {
            // The index is captured by value because the listener runs long after the loop has
            // ended.
            button->OnClick().AddListener(
                [i] { eng::GameServices::Current().PressAlertButton(static_cast<int>(i)); });
        }
    }
    if (eng::Button* close = achievementsClose.Get())
        close->OnClick().AddListener([] { eng::GameServices::Current().CloseAchievementsView(); });
    // Brings both panels in line with the services at once instead of leaving them as the scene
    // set them.
    LateUpdate();
}

// After the frame's updates, so an alert opened in this frame is drawn in it.
void ServiceDialogs::LateUpdate() {
    ShowAlert();
    ShowAchievements();
}

std::string ServiceDialogs::AchievementLines() {
    std::string lines;
    for (const auto& [id, percent] : eng::GameServices::Current().Achievements())
        lines += fmt::format("{}  {:.0f}%\n", id, percent);
    // Without this the open view would be blank for a player with no progress.
    return lines.empty() ? "No achievements yet." : lines;
}

void ServiceDialogs::ShowAlert() const {
    const auto& alerts = eng::GameServices::Current().OpenAlerts();
    SetShown(alertPanel, !alerts.empty());
    // front() needs a non-empty list; the old texts may stay, as the panel is hidden by now.
    if (alerts.empty()) return;
    const eng::AlertDialog& alert = alerts.front();
    SetText(alertTitle, alert.title);
    SetText(alertMessage, alert.message);
    for (size_t i = 0; i < kMaxButtons; ++i) {
        // With two buttons in the alert, indexes 0 and 1 are shown and 2 is hidden. Buttons past
        // kMaxButtons get no widget.
        const bool used = i < alert.buttons.size();
        if (eng::Button* button = alertButtons[i].Get()) SetShown(&button->GetEntity(), used);
        if (used) SetText(alertButtonLabels[i], alert.buttons[i]);
    }
}

void ServiceDialogs::ShowAchievements() const {
    const bool open = eng::GameServices::Current().AchievementsViewOpen();
    SetShown(achievementsPanel, open);
    // The text is rebuilt each frame while the view is open, so new progress appears without
    // reopening it.
    if (open) SetText(achievementsList, AchievementLines());
}

}  // namespace Vrek
