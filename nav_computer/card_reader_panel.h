// The NV's cockpit controls beside the input panel: the punched-card reader panel PizmaPultPPK
// (mode knob, card-read and lamp-test buttons, seven lamps) and the approach-pattern panel
// PultPos (circuit side, landing direction, the six pattern digits, point, next-point and hold
// buttons, the pattern-point indicator). The NV annunciators TabloVolmar_NV and
// TabloVolmar_NV_1 and the linked NV breakers are core's lamp and breaker families
// (core/annunciator_panels, core/breakers).
//
// Step:   the gauges' own callbacks, every frame (service code 6); no tick step.
// Reads:  nv_powered, nv_route_data_ok, nv_ready, nv_not_ready_lamp, nv_working,
//         nv_pattern_on, nv_pattern_select (nav_computer/nv_computer, step 16); sens_tick
//         (bridge/sensor_layer, step 3).
// Writes: the variables below (mouse handlers set the knob, switches, digits and requests; the
//         NV consumes the requests); the gauges PizmaPultPPK and PultPos; its saved-state slots
//         (card_reader_panel_state_slots).
#pragma once

#include <cstdint>

struct GaugeHeader;

// Reader panel.
inline constexpr uint8_t nv_mode_max = 5;
inline constexpr uint8_t ppk_lamp_frames = 36;  // a card lamp after a reading
inline constexpr uint8_t ppk_test_frames = 18;  // the panel's lamp test after the last press
extern uint8_t nv_mode;               // mode knob 0..5
extern int32_t nv_card_read_req;      // the NV reads the card on its next update
extern uint8_t ppk_test_count;
extern int32_t ppk_test;
extern uint8_t ppk_read_count;
extern uint8_t ppk_fault_count;
extern int32_t ppk_read_lamp;
extern int32_t ppk_fault_lamp;
extern int32_t ppk_power_lamp;
extern int32_t ppk_data_lamp;
extern int32_t ppk_ready_lamp;
extern int32_t ppk_blink;

// Approach-pattern panel.
inline constexpr int32_t pattern_digit_count = 6;  // A..F
inline constexpr int32_t pattern_point_buttons = 8;
extern int32_t nv_landing_dir;    // 0: landing course = runway course + 180
extern int32_t nv_circuit_right;  // 1: right-hand circuit
extern uint8_t nv_pattern_digits[pattern_digit_count];  // A, B, C, D, E, F
// Point-button requests: 101 left and right, 102 left and right, 103 left and right, 104, 105.
extern int32_t nv_point_req[pattern_point_buttons];
extern int32_t nv_next_point_req;
extern int32_t nv_hold_btn_req;
extern uint8_t nv_pattern_shown;  // 0..5

// The pattern point that each point button requests.
inline constexpr uint8_t pattern_button_point[pattern_point_buttons] = {101, 101, 102, 102, 103, 103, 104, 105};

struct StateSlotTable;
extern const StateSlotTable card_reader_panel_state_slots;

// The panels' frame work (their gauge callbacks on service code 6).
void ppk_panel_frame();
void pult_pos_frame();
