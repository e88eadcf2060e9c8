/*
 * Keeps sliders and set-up fields in step both ways. Start gives each bound slider a listener that
 * writes its field, and Update compares the two and moves a slider whose field has changed. Both
 * go through Value, which yields null while no set-up component is bound, so the panel then does
 * nothing.
 */
#include "content/menus/kit/kit_setup_panel.h"

namespace content {

float* KitSetupPanel::Value(size_t slider) const {
    Dravo::QelCarCustomSetupMenu* values = setup.Get();
    if (values == nullptr) return nullptr;
    // Same order as `sliders`. The index is not checked, so it must stay below five.
    float* const fields[] = {&values->brakeBiasSlider, &values->springStiffnessSlider,
                             &values->handlingBiasSlider, &values->steeringAngleSlider,
                             &values->engineSlider};
    return fields[slider];
}

void KitSetupPanel::Start() {
    const eng::Handle<KitSetupPanel> self(this);
    for (size_t i = 0; i < sliders.size(); ++i) {
        if (!sliders[i]) continue;
        sliders[i]->OnValueChanged().AddListener([self, i](float value) {
            if (const KitSetupPanel* panel = self.Get()) {
                if (float* field = panel->Value(i)) *field = value;
            }
        });
    }
}

// Setting a slider from code does not notify, so showing a value never writes it back.
void KitSetupPanel::Update() {
    for (size_t i = 0; i < sliders.size(); ++i) {
        const float* field = Value(i);
        if (sliders[i] && field != nullptr && sliders[i]->Value() != *field)
            sliders[i]->SetValue(*field);
    }
}

}  // namespace content
