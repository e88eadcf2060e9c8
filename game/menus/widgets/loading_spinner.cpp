#include "game/menus/widgets/loading_spinner.h"

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

void LoadingSpinner::Start() {
    rectComponent = GetEntity().GetComponent<eng::RectTransform>();
}

// About the axis through the screen; a negative turn is clockwise as the player sees it.
void LoadingSpinner::Update() {
    if (rectComponent)
        rectComponent->GetTransform().Rotate({0, 0, -rotateSpeed * eng::Time::DeltaTime()});
}
