// Definitions of the inputs of core/system_inputs.h until their owners define them, each at
// the value its owner starts it with.
#include "core/system_inputs.h"

// The steering handle's position, set by UprStoykRuchk and the joystick, read by the steering.
double nose_handle = 0;

int32_t ap_lat_mode = 0;
int32_t ap_vert_mode = 0;
int32_t at_mode = 0;
int32_t glide_captured = 0;
int32_t approach_loc_alarm = 0;
int32_t approach_glide_alarm = 0;
int32_t approach_abort = 0;
int32_t bank_main = 0;
int32_t bank_backup = 0;
int32_t bank_main_failed = 0;
int32_t bank_backup_failed = 0;
int32_t pitch_main_failed = 0;
int32_t pitch_backup_failed = 0;
int32_t aps_main = 0;
int32_t aps_backup = 0;
int32_t aps_main_failed = 0;
int32_t aps_backup_failed = 0;
int32_t at_main_failed = 0;
int32_t at_backup_failed = 0;
int32_t ap_power_any = 0;
int32_t ssos_lamp_blink = 0;
int32_t loc_lost_flag = 0;
int32_t glide_lost_flag = 0;
int32_t bank_limit_shown = 30;
int32_t trim_up_lamp = 0;
int32_t trim_down_lamp = 0;
int32_t req_ap_off = 0;
double elev_trim_units = 0;
double elev_cmd = 0;
double elev_cmd_shown = 0;
int32_t pnp_power[3] = {};

int32_t nv_supply = 0;
int32_t nv_ppm_lamp = 0;
int32_t nv_aerodrome_zone = 0;

uint8_t hsi_source[3] = {};
int32_t marker_flags[3] = {};
double adf_diag[2] = {};

double lat_knob = 57;
int32_t ikv_set_switch = 0;
double ikv_set_heading = 0;
int32_t ikv_align_lamp[3] = {};

double service_tank[4] = {};

double uvf_setting_hpa = 1013.0;
int32_t uvo_knob_recent = 0;
int32_t uvf_knob_recent = 0;
int32_t uvo_knob_gain = 1;
int32_t uvf_knob_gain = 1;
int32_t rv1_alert = 0;
int32_t rv1_powered = 0;
int32_t rv2_powered = 0;
