/*
 * Turns vertical sync off and hands the engine the frame-rate target once, at start.
 */
#include "game/shell/quality_setup.h"

#include "engine/platform/application.h"

void QualitySetup::Start() {
    eng::Application::SetVSyncCount(0);
    eng::Application::SetTargetFrameRate(kTargetFrameRate);
}
