#include "radio_nav/nav_link.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "autopilot/autopilot_laws.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/spoiler_lever.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"
#include "nav_computer/nv_computer.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"
#include "systems/fuel_system.h"

int32_t kirsa_got[kirsa_unit_slots] = {};
double kirsa_lbu[kirsa_unit_slots] = {};
double kirsa_lbu_rate[kirsa_unit_slots] = {};
double kirsa_track_error[kirsa_unit_slots] = {};

int32_t nav_steer_valid = 0;
double nav_steer_z = 0.0;
double nav_steer_z_rate = 0.0;
double nav_steer_s = 0.0;
double nav_steer_track = 0.0;

int32_t kirsa_sawe_pr = 0;
int32_t kirsa_read_pr = 0;

int32_t azs_osv_trap = 0;
int32_t key_rsbn_opozn = 0;
int32_t key_no_smoking = 0;
int32_t key_zast_remni = 0;
int32_t key_nose_light = 0;
int32_t key_center_light = 0;
int32_t key_taxi_light = 0;
int32_t key_nose_light_vyp = 0;
int32_t key_groza_1 = 0;
int32_t key_groza_2 = 0;
int32_t key_groza_3 = 0;
int32_t key_ukv_1 = 0;
int32_t key_ukv_2 = 0;
int32_t key_ano = 0;
int32_t key_majak = 0;

int32_t landing_lamp_f = 0;
int32_t landing_lamp_r = 0;

double spoiler_center = 0.0;
double spoiler_left_a = 0.0;
double spoiler_right_a = 0.0;
double spoiler_left_bcd = 0.0;
double spoiler_right_bcd = 0.0;

namespace {

// Host events.
constexpr uint32_t event_landing_lights_on = 66059;
constexpr uint32_t event_landing_lights_off = 66060;
constexpr uint32_t event_toggle_beacon = 66239;
constexpr uint32_t event_toggle_taxi = 66240;
constexpr uint32_t event_toggle_nav_lights = 66379;

// The centre gear leg counts as down above this token value (16384 = down).
constexpr double gear_down_above = 16000.0;

// Spoilers, percent. In the air the handle deflects the sections to 53 %; the ailerons add
// and take away 0.58 of their own deflection on each side.
constexpr double spoiler_air_share = 0.53;
constexpr double spoiler_aileron_share = 0.58;
constexpr double spoiler_max = 100.0;
constexpr double spoiler_center_handle_above = 64.0;  // on the ground
constexpr double section_snap = 11.0;  // a section within this of its target takes it
constexpr double section_step = 10.0;  // otherwise it moves this far per tick
constexpr double center_snap = 9.0;
constexpr double center_step = 7.0;

// Exhaust temperature: degrees Rankine to Celsius.
constexpr double rankine_at_zero_celsius = 491.67;
constexpr double celsius_per_rankine = 5.0 / 9.0;

constexpr double full_circle = 360.0;

// ---- Named variables -------------------------------------------------------------------------

int32_t units_bool = 0;

// The inertial units' published names, by unit and quantity.
enum KirsaQuantity { kq_got, kq_lbu, kq_lbu_dif, kq_pu_delta, kirsa_quantities };
constexpr const char* kirsa_names[kirsa_unit_slots][kirsa_quantities] = {
    {nullptr, nullptr, nullptr, nullptr},
    {"Kirsa_N1_GOT", "Kirsa_N1_LBU", "Kirsa_N1_LBU_DIF", "Kirsa_N1_PU_DELTA"},
    {"Kirsa_N2_GOT", "Kirsa_N2_LBU", "Kirsa_N2_LBU_DIF", "Kirsa_N2_PU_DELTA"},
};
TokenVar kirsa_binding[kirsa_unit_slots][kirsa_quantities] = {};

constexpr const char* published_sawe = "Kirsa_SAWE_PR";
constexpr const char* published_read = "Kirsa_READ_PR";

// A switch mirrored between its 2D gauge and a named variable, in the order the tick takes
// them. `token` names the host state that the switch follows (0: none) and `event` the host's
// toggle of that state.
struct Mirror {
    const char* name;
    int32_t* state;
    int32_t token;
    uint32_t event;
};
enum MirrorIndex {
    m_azs_osv_trap,
    m_azs_osv_kil,
    m_key_rsbn_opozn,
    m_key_no_smoking,
    m_key_zast_remni,
    m_key_nose_light,
    m_key_center_light,
    m_key_taxi_light,
    m_key_nose_light_vyp,
    m_key_groza_1,
    m_key_groza_2,
    m_key_groza_3,
    m_key_ukv_1,
    m_key_ukv_2,
    m_key_ano,
    m_key_majak,
    m_emergency_cover,
    m_emergency_light,
    mirror_count
};
constexpr Mirror mirrors[mirror_count] = {
    {"azs_osv_trap", &azs_osv_trap, 0, 0},
    {"azs_osv_kil", &azs_osv_kil, 0, 0},
    {"key_rsbn_opozn", &key_rsbn_opozn, 0, 0},
    {"key_no_smoking", &key_no_smoking, 0, 0},
    {"key_zast_remni", &key_zast_remni, 0, 0},
    {"key_nose_light", &key_nose_light, 0, 0},
    {"key_center_light", &key_center_light, 0, 0},
    {"key_taxi_light", &key_taxi_light, HOST_TOKEN_TAXI_LIGHT, event_toggle_taxi},
    {"key_nose_light_vyp", &key_nose_light_vyp, 0, 0},
    {"key_groza_1", &key_groza_1, 0, 0},
    {"key_groza_2", &key_groza_2, 0, 0},
    {"key_groza_3", &key_groza_3, 0, 0},
    {"key_ukv_1", &key_ukv_1, 0, 0},
    {"key_ukv_2", &key_ukv_2, 0, 0},
    {"key_ano", &key_ano, HOST_TOKEN_NAV_LIGHTS, event_toggle_nav_lights},
    {"key_majak", &key_majak, HOST_TOKEN_BEACON_LIGHT, event_toggle_beacon},
    {"azs_avar_osv_trap_kry", &AzsAvarOsvTrap_cover, 0, 0},
    {"azs_avar_osv_trap", &AzsAvarOsvTrap, 0, 0},
};
int32_t mirror_id[mirror_count] = {};
int32_t mirror_last[mirror_count] = {};

// The host-state switches, read first every tick.
TokenVar beacon_token{HOST_TOKEN_BEACON_LIGHT, nullptr, 0, 0.0, 0.0};
TokenVar nav_lights_token{HOST_TOKEN_NAV_LIGHTS, nullptr, 0, 0.0, 0.0};
TokenVar taxi_token{HOST_TOKEN_TAXI_LIGHT, nullptr, 0, 0.0, 0.0};

int32_t host_state_of(int32_t token) {
    switch (token) {
        case HOST_TOKEN_BEACON_LIGHT: return token_int(beacon_token);
        case HOST_TOKEN_NAV_LIGHTS: return token_int(nav_lights_token);
        case HOST_TOKEN_TAXI_LIGHT: return token_int(taxi_token);
        default: return 0;
    }
}

// Output-only named variables.
enum OutputIndex {
    o_fary_svet_f,
    o_fary_svet_r,
    o_fary_svet_t,
    o_fary_povor,
    o_osv_trap,
    o_osv_kil,
    o_cntr_intr,
    o_left_a,
    o_left_b,
    o_left_c,
    o_left_d,
    o_right_a,
    o_right_b,
    o_right_c,
    o_right_d,
    o_it1_str,
    output_count
};
constexpr const char* output_names[output_count] = {
    "Fary_svet_f",
    "Fary_svet_r",
    "Fary_svet_t",
    "Fary_povor",
    "osv_trap",
    "osv_kil",
    "CNTR_INTR_percent",
    "LEFT_WING_INTR_A_percent",
    "LEFT_WING_INTR_B_percent",
    "LEFT_WING_INTR_C_percent",
    "LEFT_WING_INTR_D_percent",
    "RIGHT_WING_INTR_A_percent",
    "RIGHT_WING_INTR_B_percent",
    "RIGHT_WING_INTR_C_percent",
    "RIGHT_WING_INTR_D_percent",
    "IT1_str",
};
int32_t output_id[output_count] = {};

// Engine instruments: N1 and N2 of engines 1-4, percent, and their exhaust temperatures.
constexpr int engines = 4;
struct EngineTokens {
    const char* n1_name;
    const char* n2_name;
    const char* egt_name;
    int32_t n1, n2, egt;
};
constexpr EngineTokens engine_tokens[engines] = {
    {"ite_1_n1", "ite_1_n2", "tvg_1", HOST_TOKEN_ENGINE1_N1, HOST_TOKEN_ENGINE1_N2, HOST_TOKEN_ENGINE1_EGT},
    {"ite_2_n1", "ite_2_n2", "tvg_2", HOST_TOKEN_ENGINE2_N1, HOST_TOKEN_ENGINE2_N2, HOST_TOKEN_ENGINE2_EGT},
    {"ite_3_n1", "ite_3_n2", "tvg_3", HOST_TOKEN_ENGINE3_N1, HOST_TOKEN_ENGINE3_N2, HOST_TOKEN_ENGINE3_EGT},
    {"ite_4_n1", "ite_4_n2", "tvg_4", HOST_TOKEN_ENGINE4_N1, HOST_TOKEN_ENGINE4_N2, HOST_TOKEN_ENGINE4_EGT},
};
struct EngineRecords {
    TokenVar n1, n2, egt;
    int32_t n1_id, n2_id, egt_id;
};
EngineRecords engine_records[engines] = {};

// The autopilot's navigation selector as the virtual cockpit's "sau_pult_nav_key" carries it.
int32_t nav_key_var_id = named_var_none;
int32_t nav_key_last = 0;

// nav_key from the variable: 2 → 0 (APR), 1 → 2 (NV-PB), anything else → 1 (HEAD).
int32_t nav_key_from_var(int32_t v) {
    switch (v) {
        case 2: return 0;
        case 1: return 2;
        default: return 1;
    }
}
// And back: 0 → 2, 2 → 1, 1 → 0.
int32_t nav_key_to_var(int32_t k) {
    switch (k) {
        case 0: return 2;
        case 2: return 1;
        case 1: return 0;
        default: return k;
    }
}

// A named variable truncated to the integer the switch takes (a NaN or a value beyond the
// 32-bit range is held as the key events hold it).
int32_t truncated(double v) { return key_event_value(v); }

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

double held(double v) { return std::clamp(v, 0.0, spoiler_max); }

// One tick of a spoiler's motion toward its target.
double moved(double kept, double target, double snap, double step) {
    if (std::fabs(target - kept) <= snap) {
        return target;
    }
    return kept < target ? kept + step : kept - step;
}

double normalised(double a) {
    if (a >= full_circle) return a - full_circle;
    if (a < 0.0) return a + full_circle;
    return a;
}

void set_bool(int32_t id, int32_t value) {
    panel_services->named_var_set_in_units(id, value != 0 ? 1.0 : 0.0, units_bool);
}

// ---- The steps of the tick ---------------------------------------------------------------------

void read_host_states() {
    panel_services->token_var_read(beacon_token);
    panel_services->token_var_read(nav_lights_token);
    panel_services->token_var_read(taxi_token);
    key_majak = token_int(beacon_token);
    key_ano = token_int(nav_lights_token);
    key_taxi_light = token_int(taxi_token);
}

void landing_lights() {
    landing_lamp_f = key_nose_light_vyp == 1 && key_nose_light == 1 ? 1 : 0;
    landing_lamp_r = sens_gear_2 > gear_down_above && key_center_light == 1 ? 1 : 0;
    panel_services->key_event_send(landing_lamp_f != 0 || landing_lamp_r != 0 ? event_landing_lights_on
                                                                                : event_landing_lights_off,
                                   0);
}

void bind_and_read() {
    for (int n = 1; n < kirsa_unit_slots; ++n) {
        for (int q = 0; q < kirsa_quantities; ++q) {
            TokenVar& b = kirsa_binding[n][q];
            if (b.pointer == nullptr) {
                // The unit's module may load after this one: retried every tick until bound.
                panel_services->var_bind(b, kirsa_names[n][q]);
                continue;
            }
            switch (q) {
                case kq_got: kirsa_got[n] = *static_cast<const int32_t*>(b.pointer) != 0 ? 1 : 0; break;
                case kq_lbu: kirsa_lbu[n] = finite_or_zero(*static_cast<const double*>(b.pointer)); break;
                case kq_lbu_dif: kirsa_lbu_rate[n] = finite_or_zero(*static_cast<const double*>(b.pointer)); break;
                default: kirsa_track_error[n] = finite_or_zero(*static_cast<const double*>(b.pointer)); break;
            }
        }
    }
}

void steering_outputs() {
    if (nav_source == nav_source_nv) {
        nav_steer_valid = nv_working;
        nav_steer_z = nv_z;
        nav_steer_z_rate = nv_lateral_speed;
        nav_steer_s = nv_s;
        nav_steer_track = nv_zpu;
        return;
    }
    // Any other position than the first unit's is the second unit's (the selector has three).
    const int n = nav_source == nav_source_inertial_1 ? 1 : 2;
    nav_steer_valid = kirsa_got[n];
    nav_steer_z = kirsa_lbu[n];
    nav_steer_z_rate = kirsa_lbu_rate[n];
    nav_steer_s = 0.0;
    nav_steer_track = normalised(finite_or_zero(voted_heading) + finite_or_zero(diss_drift) - kirsa_track_error[n]);
}

void spoilers() {
    const double h = finite_or_zero(spoiler_lever);
    const double a = finite_or_zero(sens_aileron_pos);
    const bool ground = sens_on_ground != 0;
    const double base = ground ? h : spoiler_air_share * h;
    const double aileron = spoiler_aileron_share * a;
    spoiler_left_a = held(-aileron);
    spoiler_right_a = held(aileron);
    spoiler_left_bcd = moved(spoiler_left_bcd, held(base - aileron), section_snap, section_step);
    spoiler_right_bcd = moved(spoiler_right_bcd, held(base + aileron), section_snap, section_step);
    const double center_target = ground && h > spoiler_center_handle_above ? spoiler_max : 0.0;
    spoiler_center = moved(spoiler_center, center_target, center_snap, center_step);
    panel_services->named_var_set(output_id[o_cntr_intr], spoiler_center);
    panel_services->named_var_set(output_id[o_left_a], spoiler_left_a);
    panel_services->named_var_set(output_id[o_right_a], spoiler_right_a);
    for (int s = 0; s < 3; ++s) {
        panel_services->named_var_set(output_id[o_left_b + s], spoiler_left_bcd);
        panel_services->named_var_set(output_id[o_right_b + s], spoiler_right_bcd);
    }
}

void lamp_variables() {
    set_bool(output_id[o_fary_svet_f], landing_lamp_f);
    set_bool(output_id[o_fary_svet_r], landing_lamp_r);
    set_bool(output_id[o_fary_svet_t], key_taxi_light);
    set_bool(output_id[o_fary_povor], key_nose_light_vyp);
}

// A change of the named variable sets the switch (the emergency light's cover and switch
// keep their interlock); the switch is then written back and remembered.
void mirror(int i) {
    const Mirror& m = mirrors[i];
    const int32_t v = truncated(panel_services->named_var_get_in_units(mirror_id[i], units_bool));
    if (v != mirror_last[i]) {
        mirror_last[i] = v;
        *m.state = v;
        if (i == m_emergency_cover && AzsAvarOsvTrap != 0) {
            // The cover does not close over a switch that is on.
            *m.state = 0;
            mirror_last[i] = 0;
        } else if (i == m_emergency_light && AzsAvarOsvTrap_cover != 0) {
            // The switch does not turn under a closed cover.
            *m.state = 0;
            mirror_last[i] = 0;
        }
        if (m.event != 0 && *m.state != host_state_of(m.token)) {
            panel_services->key_event_send(m.event, 0);
        }
    }
    panel_services->named_var_set_in_units(mirror_id[i], static_cast<double>(*m.state), units_bool);
    // What was written back is the variable's value now: a state the 2D panel changed is not
    // taken for a change of the variable on the next tick.
    mirror_last[i] = *m.state;
}

void switch_mirrors() {
    for (int i = 0; i < mirror_count; ++i) {
        mirror(i);
        if (i == m_azs_osv_kil) {
            const bool bus27 = bus27_main != 0 || bus27_backup != 0;
            set_bool(output_id[o_osv_trap], bus27 ? azs_osv_trap : 0);
            set_bool(output_id[o_osv_kil], bus27 ? azs_osv_kil : 0);
        }
    }
}

void total_fuel() {
    const bool bus27 = bus27_main != 0 || bus27_backup != 0;
    const double total =
        mass_left_tip + mass_left_aux + mass_right_aux + mass_right_tip + mass_ext1 + mass_ext2 + mass_center;
    panel_services->named_var_set(output_id[o_it1_str], bus27 ? finite_or_zero(total) : 0.0);
}

void engine_instruments() {
    for (EngineRecords& e : engine_records) {
        panel_services->token_var_read(e.n1);
        panel_services->token_var_read(e.n2);
        panel_services->token_var_read(e.egt);
        panel_services->named_var_set(e.n1_id, e.n1.value);
        panel_services->named_var_set(e.n2_id, e.n2.value);
        panel_services->named_var_set(e.egt_id, (e.egt.value - rankine_at_zero_celsius) * celsius_per_rankine);
    }
}

void nav_key_mirror() {
    const int32_t mapped = nav_key_from_var(truncated(panel_services->named_var_get(nav_key_var_id)));
    if (mapped != nav_key_last) {
        nav_key_last = mapped;
        nav_key = static_cast<int8_t>(mapped);
    }
    panel_services->named_var_set(nav_key_var_id, static_cast<double>(nav_key_to_var(nav_key)));
    // The variable now carries nav_key: a change the autopilot panel made is not undone on the
    // next tick as if the variable had changed.
    nav_key_last = nav_key;
}

}  // namespace

void nav_link_start() {
    if (panel_services == nullptr) {
        return;
    }
    units_bool = panel_services->units_lookup("bool");
    panel_services->var_publish(&kirsa_sawe_pr, VOLMAR_VAR_TYPE_BOOL32, published_sawe);
    panel_services->var_publish(&kirsa_read_pr, VOLMAR_VAR_TYPE_BOOL32, published_read);
    for (int i = 0; i < mirror_count; ++i) {
        mirror_id[i] = named_var_ensure(mirrors[i].name);
        mirror_last[i] = 0;
    }
    for (int i = 0; i < output_count; ++i) {
        output_id[i] = named_var_ensure(output_names[i]);
    }
    for (int e = 0; e < engines; ++e) {
        const EngineTokens& t = engine_tokens[e];
        EngineRecords& r = engine_records[e];
        r.n1 = TokenVar{t.n1, nullptr, 0, 0.0, 0.0};
        r.n2 = TokenVar{t.n2, nullptr, 0, 0.0, 0.0};
        r.egt = TokenVar{t.egt, nullptr, 0, 0.0, 0.0};
        r.n1_id = named_var_ensure(t.n1_name);
        r.n2_id = named_var_ensure(t.n2_name);
        r.egt_id = named_var_ensure(t.egt_name);
    }
    nav_key_var_id = named_var_ensure("sau_pult_nav_key");
    // The raw value is remembered, so the first tick always takes the variable's mapped value.
    nav_key_last = truncated(panel_services->named_var_get(nav_key_var_id));
    for (int n = 0; n < kirsa_unit_slots; ++n) {
        kirsa_got[n] = 0;
        kirsa_lbu[n] = 0.0;
        kirsa_lbu_rate[n] = 0.0;
        kirsa_track_error[n] = 0.0;
        for (TokenVar& b : kirsa_binding[n]) {
            b = TokenVar{};
        }
    }
}

void nav_link_update() {
    if (panel_services == nullptr) {
        return;
    }
    read_host_states();     // 1
    landing_lights();       // 2
    bind_and_read();        // 3
    steering_outputs();     // 4
    spoilers();             // 5
    lamp_variables();       // 6
    switch_mirrors();       // 7, 8
    total_fuel();           // 9
    engine_instruments();   // 10
    nav_key_mirror();       // 11
}

void nav_link_stop() {
    for (auto& unit : kirsa_binding) {
        for (TokenVar& b : unit) {
            b.pointer = nullptr;
        }
    }
    if (panel_services == nullptr) {
        return;
    }
    panel_services->var_unpublish(published_sawe);
    panel_services->var_unpublish(published_read);
}

// ---- The lighting panels PultVykl_L and PultVykl_R ------------------------------------------------

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t pult_vykl_left = 28500;
inline constexpr int32_t pult_vykl_right = 28501;
}  // namespace bitmap_id

// The switches stand in one row: each 30 × 50 pixels, 38 pixels apart.
constexpr int32_t switch_x0 = 12;
constexpr int32_t switch_pitch = 38;
constexpr int32_t switch_y = 20;
constexpr int32_t switch_w = 30;
constexpr int32_t switch_h = 50;

template <MirrorIndex I>
int32_t HOSTAPI mirror_click(const PixelPoint*, uint32_t) {
    const Mirror& m = mirrors[I];
    *m.state = *m.state != 0 ? 0 : 1;
    if (m.event != 0) {
        // The host keeps this light's state: the click turns the host's switch.
        send_event(m.event, 0);
    }
    return 1;
}

// A panel's switches, in their order from the left.
template <size_t N>
struct SwitchPanel {
    GaugeElement switches[N]{};
    const GaugeElement* children[N + 1]{};
    GaugeElement root{};
    constexpr SwitchPanel(int32_t background, const MirrorIndex (&order)[N]) {
        for (size_t i = 0; i < N; ++i) {
            switches[i] = icon(bitmap::breaker, switch_x0 + static_cast<int32_t>(i) * switch_pitch, switch_y,
                               picture_on_off, mirrors[order[i]].state);
            children[i] = &switches[i];
        }
        children[N] = nullptr;
        root = static_image(background, 0, 0, children);
    }
};

template <MirrorIndex I, int Column>
constexpr MouseArea switch_area =
    hand(switch_x0 + Column * switch_pitch, switch_y, switch_w, switch_h, left, mirror_click<I>);

constexpr MirrorIndex left_order[] = {m_key_rsbn_opozn, m_key_no_smoking,  m_key_zast_remni,   m_key_nose_light,
                                      m_key_center_light, m_key_taxi_light, m_key_nose_light_vyp};
constexpr MirrorIndex right_order[] = {m_azs_osv_trap, m_key_groza_1, m_key_groza_2, m_key_groza_3,
                                       m_key_ukv_1,    m_key_ukv_2,   m_key_ano,     m_key_majak};
constexpr SwitchPanel tree_PultVykl_L{bitmap_id::pult_vykl_left, left_order};
constexpr SwitchPanel tree_PultVykl_R{bitmap_id::pult_vykl_right, right_order};

constexpr MouseArea left_areas[] = {
    switch_area<m_key_rsbn_opozn, 0>,   switch_area<m_key_no_smoking, 1>, switch_area<m_key_zast_remni, 2>,
    switch_area<m_key_nose_light, 3>,   switch_area<m_key_center_light, 4>, switch_area<m_key_taxi_light, 5>,
    switch_area<m_key_nose_light_vyp, 6>,
};
constexpr MouseArea right_areas[] = {
    switch_area<m_azs_osv_trap, 0>, switch_area<m_key_groza_1, 1>, switch_area<m_key_groza_2, 2>,
    switch_area<m_key_groza_3, 3>,  switch_area<m_key_ukv_1, 4>,   switch_area<m_key_ukv_2, 5>,
    switch_area<m_key_ano, 6>,      switch_area<m_key_majak, 7>,
};
constexpr auto mouse_PultVykl_L = mouse_list(left_areas);
constexpr auto mouse_PultVykl_R = mouse_list(right_areas);

}  // namespace

GaugeHeader gauge_header_PultVykl_L =
    make_gauge_header("PultVykl_L", &tree_PultVykl_L.root, 284, mouse_PultVykl_L.data(), nullptr);
GaugeHeader gauge_header_PultVykl_R =
    make_gauge_header("PultVykl_R", &tree_PultVykl_R.root, 284, mouse_PultVykl_R.data(), nullptr);

namespace {
constexpr StateSlot state_slot_rows[] = {
    sti_slot(344, nav_steer_valid, apply_load_staged, "nav_steer_valid"),
};
}  // namespace
const StateSlotTable nav_link_state_slots{"radio_nav", state_slot_rows};
