// The module's start and stop routines and the frame tick driven by the two logic gauges.
// The start order and the frame order are fixed: every system reads what earlier steps wrote
// in the same frame and what later steps wrote in the previous one.
//
// Step:   module start and stop; drives every frame from the logic gauges.
// Reads:  the start routines and tick steps of every system, in start_routines and frame_steps
//         (core/lifecycle.cpp), the one place where the frame order is written.
// Writes: logic_owner, realism_level, start_frame_count, trim_rate, frame_count, module_running;
//         vr75_str (step 26) and rul_ind_pit_on (step 30).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/host_abi.h"

// Which logic gauge drives the tick: 0 none yet, 1 the 2D-panel gauge, 2 the virtual-cockpit one.
extern int32_t logic_owner;
inline constexpr int32_t logic_owner_none = 0;
inline constexpr int32_t logic_owner_2d = 1;
inline constexpr int32_t logic_owner_vc = 2;

// 1 quick start, 2 full cold cockpit; saved and restored with a flight (core_lifecycle_state_slots).
extern int8_t realism_level;
// Frames since start, counted up to 100 and then held (the quick start counts it).
extern uint32_t start_frame_count;
// The trim step of the autopilot, the joystick trim commands and the trim switch.
extern int32_t trim_rate;
inline constexpr int32_t trim_rate_start = 11;

// Frames the tick has run since start (diagnostics and tests).
extern uint32_t frame_count;
// Between a completed start and the stop.
extern int32_t module_running;

// Ids of the named variables the tick sets itself.
extern int32_t vr75_str_id;
extern int32_t rul_ind_pit_on_id;
inline constexpr double vr75_limit_mps = 75.0;  // the vertical-speed indicator's range

void module_start();
void module_stop();

// The callback of both logic gauges: the first one served with service code 6 after start
// claims the tick for good.
void HOSTAPI logic_gauge_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);

void frame_tick();

// The lifecycle's own steps: the two named variables it ensures at start and sets in the
// frame, and frame step 2.
void ensure_vr75_str();
void ensure_rul_ind_pit_on();
void steering_and_annunciators();
void publish_vr75_str();
void publish_rul_ind_pit_on();

// One entry of the start order or of the frame: its number in the order (0 for the two
// named-variable steps between start routines), what it is, and the routine.
struct LifecycleStep {
    int32_t number;
    const char* what;
    void (*run)();
};
extern const LifecycleStep start_routines[];
extern const size_t start_routine_count;
extern const LifecycleStep frame_steps[];
extern const size_t frame_step_count;

struct StateSlotTable;
// The lifecycle's state saved and restored with a flight (bridge/flight_state).
extern const StateSlotTable core_lifecycle_state_slots;
