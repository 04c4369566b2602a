// The autopilot's mode log of a run: what the autopilot panels show, read as a crew reads them
// (the lamps of SAU_Pult_2, its navigation selector, the channel lamps of SAU_Pult_3), written
// as a CSV row each time any of it changes:
//   time_s,sau_lamps,sau_selector,sau_channels
// sau_lamps: the lit lamps of SAU_Pult_2 as the bits sau_lamp_*; sau_selector: 0 APR, 1 HEAD,
// 2 NV-PB; sau_channels: the lamps of SAU_Pult_3, bit 3 x row + column (rows yaw, bank, pitch,
// APS, AT; columns main, backup, failed). A missing panel leaves its cell empty.
//
// ModeLogWorld wraps the run's world: every call goes to the world inside, and after each
// frame's advance it reads the panels through the host (volmar-host --mode-log FILE).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/host_abi.h"
#include "standalone_host/world_interface.h"

namespace volmar_host {

class Host;

// The bits of the sau_lamps column, in the order of SAU_Pult_2's lamps.
enum SauLampBit : unsigned {
    sau_lamp_ap = 1u << 0,
    sau_lamp_at = 1u << 1,
    sau_lamp_aps = 1u << 2,
    sau_lamp_goriz = 1u << 3,         // lateral mode: heading, NV-PB or approach
    sau_lamp_heading_knob = 1u << 4,  // heading from the knob
    sau_lamp_vertic = 1u << 5,        // glide slope
    sau_lamp_h = 1u << 6,             // altitude hold (also the glide slope armed)
    sau_lamp_m = 1u << 7,             // Mach hold
    sau_lamp_v = 1u << 8,             // speed hold
};
// The bit of a lamp of the sau_channels column.
constexpr unsigned sau_channel_bit(int row, int column) { return 1u << (3 * row + column); }
inline constexpr int sau_channel_row_bank = 1, sau_channel_row_pitch = 2, sau_channel_row_at = 4;

// The panels' state now: NaN where a panel is missing or the selector between positions.
struct SauPanelState {
    double lamps = 0.0, selector = 0.0, channels = 0.0;
    bool operator==(const SauPanelState& o) const;
};

class SauPanelReader {
public:
    // The elements are found once, on the first call after the modules started.
    SauPanelState read(const Host& host);

private:
    static constexpr size_t lamp_count = 9, channel_lamp_count = 15;
    bool resolved_ = false;
    const void* module_base_ = nullptr;  // the elements belong to this loaded copy of the module
    const GaugeElement* lamp_[lamp_count] = {};
    const GaugeElement* selector_ = nullptr;
    const GaugeElement* channel_lamp_[channel_lamp_count] = {};
};

class ModeLogWorld final : public World {
public:
    ModeLogWorld(std::unique_ptr<World> inner, std::string path);
    // The host whose panels are read (set once it is made).
    void attach(const Host& host) { host_ = &host; }
    // The log's path, and whether writing it failed (at finish).
    const std::string& path() const { return path_; }
    bool write_failed() const { return write_failed_; }

    void advance(double dt_s) override;
    void set_paused(bool paused) override { inner_->set_paused(paused); }
    bool paused() const override { return inner_->paused(); }
    double simulation_time_s() const override { return inner_->simulation_time_s(); }
    void set_simulation_rate(double rate) override { inner_->set_simulation_rate(rate); }
    bool token(int32_t token_id, double& value) const override { return inner_->token(token_id, value); }
    int32_t sim_var_id(std::string_view name) const override { return inner_->sim_var_id(name); }
    const char* sim_var_units(int32_t id) const override { return inner_->sim_var_units(id); }
    double sim_var(int32_t id, int32_t index) const override { return inner_->sim_var(id, index); }
    bool set_sim_var(int32_t id, int32_t index, double value) override { return inner_->set_sim_var(id, index, value); }
    void key_event(uint32_t event_id, int32_t value) override { inner_->key_event(event_id, value); }
    std::string save_state() const override { return inner_->save_state(); }
    bool load_state(const std::string& text, std::string& error) override { return inner_->load_state(text, error); }
    bool load_scenario(const std::string& path, std::string& error) override { return inner_->load_scenario(path, error); }
    bool take_message(std::string& message) override { return inner_->take_message(message); }
    bool failed(std::string& why) const override { return inner_->failed(why); }
    bool events_not_acted_on(std::vector<IgnoredEvent>& out) const override { return inner_->events_not_acted_on(out); }
    std::vector<std::string> run_notes() const override { return inner_->run_notes(); }
    void finish() override;
    std::string track_plot_path() const override { return inner_->track_plot_path(); }
    bool wants_panel_values() const override { return inner_->wants_panel_values(); }
    void set_panel_columns(const std::vector<std::string>& names) override { inner_->set_panel_columns(names); }
    void set_panel_values(const double* values, size_t count) override { inner_->set_panel_values(values, count); }

private:
    std::unique_ptr<World> inner_;
    std::string path_;
    const Host* host_ = nullptr;
    SauPanelReader reader_;
    SauPanelState last_{};
    bool any_ = false;
    bool write_failed_ = false;
    std::string rows_;
};

}  // namespace volmar_host
