#include "standalone_host/mode_log.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/file_replace.h"
#include "standalone_host/host.h"

namespace volmar_host {

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
// SAU_Pult_2: lamps #2..#10 (AP, AT, APS, GORIZ, heading knob, VERTIC, H, M, V), the selector #11,
// whose needle stands at 180° on APR, 30° on HEAD and 150° on NV-PB; SAU_Pult_3: lamps #2..#16.
constexpr int32_t lamp_first = 2;
constexpr int32_t selector_element = 11;
constexpr int32_t channel_lamp_first = 2;
constexpr double selector_angles_deg[3] = {180, 30, 150};
constexpr double selector_match_deg = 1.0;

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void append_cell(std::string& row, double v) {
    row += ',';
    if (std::isfinite(v)) {
        char b[32];
        std::snprintf(b, sizeof b, "%.0f", v);
        row += b;
    }
}

}  // namespace

bool SauPanelState::operator==(const SauPanelState& o) const {
    return same(lamps, o.lamps) && same(selector, o.selector) && same(channels, o.channels);
}

SauPanelState SauPanelReader::read(const Host& host) {
    // A reloaded aircraft is a fresh copy of the modules: its elements are found again.
    const void* base = host.modules().empty() ? nullptr : host.modules().front().image_base;
    if (!resolved_ || base != module_base_) {
        resolved_ = true;
        module_base_ = base;
        for (const GaugeElement*& e : lamp_) e = nullptr;
        for (const GaugeElement*& e : channel_lamp_) e = nullptr;
        selector_ = nullptr;
        std::string error;
        auto elements = [&](const char* gauge, int32_t first, const GaugeElement** out, size_t n) {
            size_t instance = 0;
            if (!host.find_gauge(gauge, instance, error)) return;
            for (size_t i = 0; i < n; ++i) {
                const GaugeElement* e = nullptr;
                out[i] = host.element_by_order(instance, first + static_cast<int32_t>(i), e, error) ? e : nullptr;
            }
        };
        elements("SAU_Pult_2", lamp_first, lamp_, lamp_count);
        elements("SAU_Pult_2", selector_element, &selector_, 1);
        elements("SAU_Pult_3", channel_lamp_first, channel_lamp_, channel_lamp_count);
    }
    // Lamps as bit masks (lit: the element is drawn, its value not negative).
    auto lamps = [&](const GaugeElement* const* list, size_t n) {
        unsigned bits = 0;
        for (size_t i = 0; i < n; ++i) {
            if (list[i] == nullptr) return nan_value;
            if (host.element_value(*list[i]) >= 0.0) bits |= 1u << i;
        }
        return static_cast<double>(bits);
    };
    SauPanelState s;
    s.lamps = lamps(lamp_, lamp_count);
    s.channels = lamps(channel_lamp_, channel_lamp_count);
    s.selector = nan_value;
    if (selector_ != nullptr) {
        const double angle = host.element_value(*selector_);
        for (size_t p = 0; p < 3; ++p) {
            if (std::fabs(angle - selector_angles_deg[p]) < selector_match_deg) s.selector = static_cast<double>(p);
        }
    }
    return s;
}

ModeLogWorld::ModeLogWorld(std::unique_ptr<World> inner, std::string path)
    : inner_(std::move(inner)), path_(std::move(path)) {
    rows_ = "time_s,sau_lamps,sau_selector,sau_channels\n";
}

void ModeLogWorld::advance(double dt_s) {
    inner_->advance(dt_s);
    if (host_ == nullptr || host_->modules().empty()) return;
    const SauPanelState s = reader_.read(*host_);
    if (any_ && s == last_) return;
    any_ = true;
    last_ = s;
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", inner_->simulation_time_s());
    rows_ += time;
    append_cell(rows_, s.lamps);
    append_cell(rows_, s.selector);
    append_cell(rows_, s.channels);
    rows_ += '\n';
}

void ModeLogWorld::finish() {
    inner_->finish();
    // Written whole: a failed write keeps an earlier log as it was.
    if (const int failure = replace_file_whole(path_, rows_); failure != 0) {
        write_failed_ = true;
        std::fprintf(stderr, "volmar-host: cannot write the mode log %s: %s\n", path_.c_str(), std::strerror(failure));
    }
}

}  // namespace volmar_host
