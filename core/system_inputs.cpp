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

int32_t verticals_ok = 0;
int32_t bkk_off_lamp = 0;
int32_t pt125_lamp = 0;
int32_t pt125_off_lamp = 0;
int32_t bkk_lamp = 0;
int32_t bsg_lamp = 0;
double lat_knob = 57;
int32_t ikv_set_switch = 0;
double ikv_set_heading = 0;
int32_t ikv_align_lamp[3] = {};

int32_t mach_over_09 = 0;
int32_t air_data_2_ok = 0;
double baro_setting_mmhg = 760.0;
double alt_std = 0;
double service_tank[4] = {};

double uvf_setting_hpa = 1013.0;
int32_t uvo_knob_recent = 0;
int32_t uvf_knob_recent = 0;
int32_t uvo_knob_gain = 1;
int32_t uvf_knob_gain = 1;
int32_t rv1_alert = 0;
double rv1_height_ap = 0;
int32_t rv1_powered = 0;
int32_t rv2_powered = 0;

int32_t pitch_main = 0;
int32_t pitch_backup = 0;
int32_t yaw_main = 0;
int32_t yaw_backup = 0;
int32_t at_main = 0;
int32_t at_backup = 0;
int32_t yaw_damper_override = 0;
int32_t aps_trim_up = 0;
int32_t aps_trim_down = 0;
int32_t master_switch = 0;
int32_t sau36_main = 0;
int32_t sau36_backup = 0;
int32_t sau115_main = 0;
int32_t sau115_backup = 0;
int32_t turn_handle_held = 0;
double bank_knob = 0;
double heading_knob = 0;
double selected_heading = 0;
double pitch_set = 0;
double at_speed_set = 0;
int8_t nav_key = 1;
int32_t at_key_hold = 0;
int32_t at_key_position = 1;
int32_t go_around_request = 0;
int32_t req_ap_on = 0;
int32_t req_aps_on_main = 0;
int32_t req_aps_off = 0;
int32_t req_alt_hold = 0;
int32_t req_mach_hold = 0;
int32_t req_speed_hold = 0;
int32_t req_at_on_main = 0;
int32_t req_at_off = 0;
int32_t req_horiz = 0;
int32_t req_vertic = 0;
int32_t req_pitch_on_main = 0;
int32_t req_pitch_off = 0;
int32_t req_bank_on_main = 0;
int32_t req_bank_off = 0;
int32_t req_yaw_on_main = 0;
int32_t req_yaw_off = 0;
int32_t ap_disconnect_event = 0;
int32_t sau_failure_event = 0;
int32_t ap_sound_reset = 0;
int32_t ssos_warning = 0;
int32_t bank_warning = 0;
int32_t pvi_count_switch = 0;
int32_t pvi_point_selector = 0;
int32_t nv_working = 0;
int32_t rv1_tone = 0;
int32_t auasp_bell = 0;
