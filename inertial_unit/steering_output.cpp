#include "inertial_unit/steering_output.h"

#include <algorithm>

#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "inertial_unit/great_circle.h"
#include "inertial_unit/ins_unit.h"

namespace kirsa {

int32_t steering_on = 0;

namespace {

TokenVar tok_magnetic_heading{HOST_TOKEN_MAGNETIC_HEADING, nullptr, 0, 0.0, 0.0};
constexpr double gain_scale = 0.001;

}  // namespace

void steering_reset() {
    steering_on = 0;
}

double steering_heading(double magnetic_heading) {
    const double bank_term = std::clamp((published.lbu * settings.kp + published.lbu_dif * settings.kd) * gain_scale,
                                        -max_steering_correction_deg, max_steering_correction_deg);
    return wrap_360(magnetic_heading - published.pu_delta - bank_term);
}

void steering_update() {
    if (panel_services == nullptr) {
        return;
    }
    panel_services->token_var_read(tok_magnetic_heading);
    if (steering_on && unit.navigating) {
        send_key_event(heading_bug_set_event, steering_heading(tok_magnetic_heading.value));
    }
}

void steering_toggle() {
    steering_on = steering_on ? 0 : 1;
}

}  // namespace kirsa
