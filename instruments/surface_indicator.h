// Control-surface position indicator RulInd: rudder, elevator and its trim, the spoilers and
// the ailerons, computed in its element callbacks while drawn. Whether it is powered is also
// told to the virtual cockpit as "rul_ind_pit_on" (core/lifecycle).
//
// Step:   none (element callbacks).
// Reads:  sens_rudder_defl, sens_aileron_defl, sens_elevator_pos, sens_elevator_trim,
//         sens_spoiler_left, sens_spoiler_right (bridge/sensor_layer, step 3); bus115
//         (core/power_supply, step 4); AZS36_UkazatZakr (core/switch_states, on clicks).
// Writes: the gauge RulInd.
#pragma once

// The seven sliders in their order.
enum RulIndSlider : int {
    rul_ind_rudder,
    rul_ind_elevator_trim,
    rul_ind_spoiler_right,
    rul_ind_spoiler_left,
    rul_ind_aileron_right,
    rul_ind_aileron_left,
    rul_ind_elevator,
    rul_ind_slider_count
};

// A slider's value: its surface while powered, else its rest value.
double rul_ind_value(int slider);
