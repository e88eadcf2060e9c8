/*
 * Writes the version label once, at start; an empty text handle is skipped.
 */
#include "game/shell/ui_version_number.h"

#include "engine/platform/application.h"
#include "engine/ui/text.h"

void UIVersionNumber::Start() {
    if (eng::Text* text = versionText.Get())
        text->SetText("Version: " + eng::Application::Version());
}
