// The world behind the standalone host: whatever flies the aircraft and answers the host's
// quantities (the embedded flight model, a recorded flight, another simulator through a
// bridge). The host calls advance() once per frame and asks it for tokens and simulation
// variables; it hands it the key events and client-library writes the modules send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace volmar_host {

class World {
public:
    virtual ~World() = default;

    // Advances simulated time by dt_s seconds (the frame period times the simulation rate).
    // While paused the world does not move and simulation time stands still.
    virtual void advance(double dt_s) = 0;
    virtual void set_paused(bool paused) = 0;
    virtual bool paused() const = 0;
    virtual double simulation_time_s() const = 0;
    // The simulation rate the host runs at (token 336 reports it); dt_s already includes it.
    virtual void set_simulation_rate(double rate) { (void)rate; }

    // A token's value in the host's form of the token table (a double; the host itself packs
    // the integer-coded tokens into the low 32 bits). False when the world does not know it.
    virtual bool token(int32_t token_id, double& value) const = 0;

    // Simulation variables: an id for a name ("FUEL TANK CENTER QUANTITY"; no index suffix),
    // -1 when unknown; its value for an index in the variable's base units, whose name
    // sim_var_units gives (a name of the host's units table, e.g. "gallon", "pound",
    // "degrees", "bool", "percent").
    virtual int32_t sim_var_id(std::string_view name) const = 0;
    virtual const char* sim_var_units(int32_t id) const = 0;
    virtual double sim_var(int32_t id, int32_t index) const = 0;
    // Writes from the client library's set-data (fuel tanks, payload stations), in base units.
    // False when the variable cannot be written.
    virtual bool set_sim_var(int32_t id, int32_t index, double value) = 0;

    // A key event the aircraft receives (events masked by the client library never arrive).
    virtual void key_event(uint32_t event_id, int32_t value) = 0;

    // The aircraft state as text, for saved flights; load returns false (and an error text)
    // when the text cannot be used, leaving the state as it was.
    virtual std::string save_state() const = 0;
    virtual bool load_state(const std::string& text, std::string& error) = 0;

    // A starting state from a scenario file; false with an error text when it cannot be used.
    virtual bool load_scenario(const std::string& path, std::string& error) = 0;
    // A message for the user that the world raised since the last call (an aircraft beyond
    // its structural limits); false when there is none. The host logs them every frame.
    virtual bool take_message(std::string& message) { (void)message; return false; }
    // True, with the reason, once the world can no longer go on (its state stopped being a
    // number); the host then stops the run.
    virtual bool failed(std::string& why) const { (void)why; return false; }

    // The key events the world received and did not act on, with how often each came, in the
    // order of first arrival. False when the world does not keep such an account (a world that
    // only records what it is sent); then the host prints no line for it.
    struct IgnoredEvent {
        uint32_t id = 0;
        uint64_t count = 0;
    };
    virtual bool events_not_acted_on(std::vector<IgnoredEvent>& out) const {
        out.clear();
        return false;
    }
    // Lines the world has to say at the end of a run (events it only logs, for instance).
    virtual std::vector<std::string> run_notes() const { return {}; }

    // Called once at the end of a run (the world may write its logs and plots).
    virtual void finish() {}
    // The plot finish() wrote (empty when none), for the host to tell the user.
    virtual std::string track_plot_path() const { return {}; }

    // What the cockpit's instruments show, for a log beside the world's truth: the host names
    // the columns once and, while the world wants them, hands their values every frame (NaN
    // where an instrument shows nothing).
    virtual bool wants_panel_values() const { return false; }
    virtual void set_panel_columns(const std::vector<std::string>& names) { (void)names; }
    virtual void set_panel_values(const double* values, size_t count) {
        (void)values;
        (void)count;
    }
};

}  // namespace volmar_host

namespace volmar_host {

// Simulator events without a number of their own in the modules' tables, which the host
// raises from its own key assignments and which clients map by name (the client library
// masks the rudder ones while the nose wheel is steered by the handle). A world acts on them
// like on numbered key events.
inline constexpr uint32_t sim_event_rudder_left = 69632;    // "RUDDER_LEFT"
inline constexpr uint32_t sim_event_rudder_center = 69633;  // "RUDDER_CENTER"
inline constexpr uint32_t sim_event_rudder_right = 69634;   // "RUDDER_RIGHT"
inline constexpr uint32_t sim_event_spoilers_toggle = 69635;  // "SPOILERS_TOGGLE"
inline constexpr uint32_t sim_event_pause_toggle = 69636;   // "PAUSE_TOGGLE" (the host acts on it)
// The simulator's own autopilot, engaged by the events its panel sends ("AP_MASTER" toggles
// the master; the heading bug has the number 66042 of the modules' tables).
inline constexpr uint32_t sim_event_ap_master = 69637;          // "AP_MASTER"
inline constexpr uint32_t sim_event_ap_hdg_hold = 69638;        // "AP_HDG_HOLD" (toggle)
inline constexpr uint32_t sim_event_ap_alt_hold = 69639;        // "AP_ALT_HOLD" (toggle)
inline constexpr uint32_t sim_event_ap_alt_var_set_metric = 69640;   // "AP_ALT_VAR_SET_METRIC", metres
inline constexpr uint32_t sim_event_ap_alt_var_set_english = 69641;  // "AP_ALT_VAR_SET_ENGLISH", feet
inline constexpr uint32_t sim_event_ap_max_bank_inc = 69642;    // "AP_MAX_BANK_INC"
inline constexpr uint32_t sim_event_ap_max_bank_dec = 69643;    // "AP_MAX_BANK_DEC"
inline constexpr uint32_t sim_event_autopilot_off = 69644;      // "AUTOPILOT_OFF"
inline constexpr uint32_t sim_event_autopilot_on = 69645;       // "AUTOPILOT_ON"
inline constexpr uint32_t sim_event_heading_bug_set = 66042;    // "HEADING_BUG_SET", degrees
// Names that no table gives get ids from here on, in order of first use.
inline constexpr uint32_t sim_event_first_free = 69700;

}  // namespace volmar_host
