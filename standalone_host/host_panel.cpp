// The panel side of the host: the configuration's windows and their gauge instances, what is
// on screen, the service codes, element values, mouse areas and tooltips.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "standalone_host/host.h"
#include "standalone_host/tooltip_format.h"

namespace volmar_host {

namespace {

constexpr int max_mouse_records = 4096;  // a list without its end record is cut here
constexpr int max_elements = 8192;
constexpr int max_element_depth = 64;

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void flatten(const GaugeElement* element, int depth, GaugeShape& shape) {
    if (element == nullptr) return;
    if (depth > max_element_depth || static_cast<int>(shape.elements.size()) >= max_elements) {
        shape.problems.push_back("its element tree is deeper or larger than the host follows; cut");
        return;
    }
    shape.elements.push_back(element);
    if (element->children == nullptr) return;
    for (const GaugeElement* const* child = element->children; *child != nullptr; ++child) {
        flatten(*child, depth + 1, shape);
    }
}

void read_mouse_list(const MouseArea* list, GaugeShape& shape) {
    if (list == nullptr) return;
    std::vector<Box> groups;
    int i = 0;
    for (; i < max_mouse_records && list[i].kind != MOUSE_AREA_END; ++i) {
        const MouseArea& a = list[i];
        Box box;
        box.x = a.x;
        box.y = a.y;
        box.width = a.width;
        box.height = a.height;
        const bool zero = a.x == 0 && a.y == 0 && a.width == 0 && a.height == 0;
        switch (a.kind) {
            case MOUSE_AREA_BEGIN_GROUP:
                box.whole = zero;
                groups.push_back(box);
                break;
            case MOUSE_AREA_END_GROUP:
                if (groups.empty()) {
                    shape.problems.push_back("its mouse list ends a group it did not begin (record " + std::to_string(i) + ")");
                } else {
                    groups.pop_back();
                }
                break;
            case MOUSE_AREA_CLICK: {
                MouseRegion r;
                r.kind = MOUSE_AREA_CLICK;
                // A click area without a box covers its group.
                r.box = zero ? (groups.empty() ? Box{true} : groups.back()) : box;
                r.depth = static_cast<int32_t>(groups.size());
                r.flags = a.mouse_flags;
                r.event_id = a.event_id;
                r.handler = a.handler.click;
                r.order = i;
                r.cursor = a.cursor;
                shape.regions.push_back(r);
                break;
            }
            case MOUSE_AREA_TOOLTIP: {
                MouseRegion r;
                r.kind = MOUSE_AREA_TOOLTIP;
                r.box = groups.empty() ? Box{true} : groups.back();
                r.depth = static_cast<int32_t>(groups.size());
                r.event_id = a.event_id;
                r.format = a.handler.format;
                r.args = a.data;
                r.order = i;
                r.cursor = a.cursor;
                shape.regions.push_back(r);
                break;
            }
            default:
                shape.problems.push_back("its mouse list has a record of unknown kind " + std::to_string(a.kind));
                break;
        }
    }
    if (i == max_mouse_records) shape.problems.push_back("its mouse list has no end record; cut");
    if (!groups.empty()) shape.problems.push_back("its mouse list leaves a group open");
}

}  // namespace

const GaugeShape* Host::shape_of(const GaugeHeader* header) {
    auto& slot = shapes_[header];
    if (!slot) {
        slot = std::make_unique<GaugeShape>();
        flatten(header->elements, 0, *slot);
        read_mouse_list(header->mouse_areas, *slot);
        for (const std::string& problem : slot->problems) {
            log_ << "volmar-host: gauge " << header->name << ": " << problem << "\n";
        }
    }
    return slot.get();
}

bool Host::load_panel() {
    std::string file = options_.panel_file.empty() ? default_panel_file(options_.sim_root) : options_.panel_file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log_ << "volmar-host: no panel configuration " << file << "; no gauge is served\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const PanelConfig config = parse_panel_config(text.str(), errors);
    for (const std::string& e : errors) log_ << "volmar-host: " << file << ": " << e << "\n";

    // Gauges the configuration names but the loaded modules do not have: one line per module.
    std::vector<std::pair<std::string, std::vector<std::string>>> missing;
    auto note_missing = [&](const std::string& module, const std::string& gauge) {
        auto it = std::find_if(missing.begin(), missing.end(), [&](const auto& m) { return m.first == module; });
        if (it == missing.end()) {
            missing.emplace_back(module, std::vector<std::string>{});
            it = missing.end() - 1;
        }
        if (std::find(it->second.begin(), it->second.end(), gauge) == it->second.end()) it->second.push_back(gauge);
    };

    size_t total = 0;
    for (const PanelWindowConfig& w : config.windows) total += w.gauges.size();
    instances_.reserve(total);
    for (const PanelWindowConfig& wc : config.windows) {
        PanelWindow window;
        window.view = wc.view;
        window.id = wc.id;
        window.name = wc.name;
        window.open = wc.open;
        const size_t window_index = windows_.size();
        for (const GaugePlacement& p : wc.gauges) {
            int32_t module = -1;
            const GaugeHeader* header = nullptr;
            for (size_t m = 0; m < modules_.size(); ++m) {
                if (!p.module.empty() && !iequals(modules_[m].name, p.module)) continue;
                for (const GaugeHeader* g : modules_[m].gauges) {
                    if (std::strcmp(g->name, p.gauge.c_str()) == 0) {
                        if (header != nullptr && p.module.empty()) {
                            log_ << "volmar-host: " << file << ":" << p.line << ": gauge " << p.gauge
                                 << " is in several modules; name its module (module!gauge)\n";
                        }
                        if (header == nullptr) {
                            header = g;
                            module = static_cast<int32_t>(m);
                        }
                    }
                }
            }
            if (header == nullptr) {
                note_missing(p.module.empty() ? std::string("(any module)") : p.module, p.gauge);
                continue;
            }
            GaugeInstance instance;
            instance.header = *header;
            instance.original = header;
            instance.shape = shape_of(header);
            instance.module = module;
            instance.window = window_index;
            instance.qualified = modules_[static_cast<size_t>(module)].name + "!" + header->name;
            instance.x = p.x;
            instance.y = p.y;
            instance.width = p.width;
            instance.height = p.height;
            instance.values.assign(instance.shape->elements.size() * GAUGE_ELEMENT_MAX_VALUES, 0.0);
            window.instances.push_back(instances_.size());
            instances_.push_back(std::move(instance));
        }
        windows_.push_back(std::move(window));
    }
    for (const auto& entry : missing) {
        const std::string& module = entry.first;
        const auto& gauges = entry.second;
        const bool loaded = std::any_of(modules_.begin(), modules_.end(), [&](const LoadedModule& m) { return iequals(m.name, module); });
        log_ << "volmar-host: panel: " << gauges.size() << " gauge(s) of " << module
             << (loaded || module == "(any module)" ? " not found" : " (module not loaded)") << ", left out:";
        const size_t shown = options_.verbose ? gauges.size() : std::min<size_t>(gauges.size(), 8);
        for (size_t i = 0; i < shown; ++i) log_ << ' ' << gauges[i];
        if (shown < gauges.size()) log_ << " … (--verbose lists all)";
        log_ << "\n";
        for (const std::string& g : gauges) missing_gauges_.push_back(module + "!" + g);
    }
    served_dirty_ = true;
    return true;
}

void Host::call_gauge(GaugeInstance& instance, int32_t service) {
    if (instance.header.callback == nullptr) return;
    GaugeInstance* outer = current_;
    current_ = &instance;
    instance.header.callback(&instance.header, service, 0);
    current_ = outer;
}

void Host::install_instance(GaugeInstance& instance) {
    GaugeHeader& h = instance.header;
    current_ = &instance;
    call_gauge(instance, GAUGE_SERVICE_QUERY);
    if (h.query != nullptr) h.query(&h);
    call_gauge(instance, GAUGE_SERVICE_INSTALL_QUERY);
    call_gauge(instance, GAUGE_SERVICE_INSTALL);
    if (h.install != nullptr) h.install(&h, nullptr);
    call_gauge(instance, GAUGE_SERVICE_INSTALL_DONE);
    call_gauge(instance, GAUGE_SERVICE_INITIALIZE);
    if (h.initialize != nullptr) h.initialize(&h);
    call_gauge(instance, GAUGE_SERVICE_INITIALIZE_DONE);
    current_ = nullptr;
}

void Host::rebuild_served() {
    served_.clear();
    auto add = [&](PanelWindow& w) {
        for (size_t index : w.instances) served_.push_back(index);
    };
    for (PanelWindow& w : windows_) {
        if (w.view != 0 && w.view == view_) add(w);
    }
    for (PanelWindow& w : windows_) {
        if (w.id != 0 && w.open) add(w);
    }
    served_dirty_ = false;
}

bool Host::on_screen(size_t instance) const {
    if (instance >= instances_.size()) return false;
    const PanelWindow& w = windows_[instances_[instance].window];
    return w.view != 0 ? w.view == view_ : w.open;
}

std::string window_label(const PanelWindow& w) {
    const std::string label = w.view != 0 ? "view " + std::to_string(w.view) : "window " + std::to_string(w.id);
    return w.name.empty() || w.name == label ? label : label + " \"" + w.name + "\"";
}

std::string Host::holders(size_t instance) const {
    const GaugeInstance& g = instances_.at(instance);
    std::string text;
    for (const PanelWindow& w : windows_) {
        const bool holds = std::any_of(w.instances.begin(), w.instances.end(), [&](size_t i) { return instances_[i].original == g.original; });
        if (!holds) continue;
        if (!text.empty()) text += ", ";
        text += window_label(w) + " (" +
                (w.view != 0 ? (w.view == view_ ? "shown" : "not shown") : (w.open ? "open" : "closed")) + ")";
    }
    return text;
}

std::string Host::not_on_screen(size_t instance) const {
    return instances_.at(instance).qualified + " is not on screen (it is in " + holders(instance) + ")";
}

void Host::evaluate(GaugeInstance& instance) {
    const auto& elements = instance.shape->elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const GaugeElement& e = *elements[i];
        const int32_t count = std::clamp(e.value_count, 0, GAUGE_ELEMENT_MAX_VALUES);
        for (int32_t k = 0; k < count; ++k) {
            instance.values[i * GAUGE_ELEMENT_MAX_VALUES + static_cast<size_t>(k)] = element_value(e, k);
        }
        if (e.text != nullptr) e.text(&e);
    }
    instance.updated = true;
}

void Host::serve(GaugeInstance& instance) {
    if (!instance.connected) {
        instance.connected = true;
        call_gauge(instance, GAUGE_SERVICE_CONNECT_TO_WINDOW);
    }
    call_gauge(instance, GAUGE_SERVICE_PRE_UPDATE);
    instance.updated = false;
    current_ = &instance;
    if (instance.header.update != nullptr) instance.header.update(&instance.header);
    // A gauge whose update routine does not ask the host still has its elements drawn.
    if (!instance.updated) evaluate(instance);
    current_ = nullptr;
    call_gauge(instance, GAUGE_SERVICE_POST_UPDATE);
    // Then, as the simulator does for a gauge on screen, the services around generating and
    // drawing its picture (a gauge may do its drawing work there, the autopilot's service page
    // serves its file requests at the pre-draw service).
    for (int32_t service : {GAUGE_SERVICE_PRE_GENERATE, GAUGE_SERVICE_POST_GENERATE, GAUGE_SERVICE_PRE_DRAW,
                            GAUGE_SERVICE_POST_DRAW}) {
        call_gauge(instance, service);
    }
}

void Host::elements_update(const GaugeElement* /*list*/) {
    ++element_calls_;
    // The standard routines may hand over another gauge's list; the host draws the gauge it
    // is updating.
    if (current_ != nullptr && !current_->updated) evaluate(*current_);
}

double Host::element_value(const GaugeElement& element, int32_t which) const {
    if (which < 0 || which >= GAUGE_ELEMENT_MAX_VALUES || which >= element.value_count) return 0.0;
    const GaugeValueSource& source = element.values[which];
    if (source.token != 0) return token_value(source.token);
    if (source.callback != nullptr) return source.callback(&element);
    return 0.0;
}

std::string Host::element_text(const GaugeElement& element) const {
    if (element.text == nullptr) return {};
    const char* text = element.text(&element);
    return text != nullptr ? std::string(text) : std::string();
}

void Host::set_view(int32_t view) {
    if (view == view_) return;
    view_ = view;
    served_dirty_ = true;
    client_.on_view(view);
}

PanelWindow* Host::window_by_id(int32_t id) {
    for (PanelWindow& w : windows_) {
        if (w.id != 0 && w.id == id) return &w;
    }
    return nullptr;
}

bool Host::set_window(int32_t id, int action) {
    PanelWindow* w = window_by_id(id);
    if (w == nullptr) {
        log_ << "volmar-host: panel window " << id << " is not in the panel configuration\n";
        return false;
    }
    const bool open = action == 2 ? !w->open : action == 1;
    if (open != w->open) {
        w->open = open;
        served_dirty_ = true;
    }
    return true;
}

bool Host::find_gauge(std::string_view name, size_t& instance, std::string& error) const {
    std::string module, gauge;
    split_gauge_name(std::string(name), module, gauge);
    std::vector<size_t> matches;
    std::vector<std::string> modules_seen;
    for (size_t i = 0; i < instances_.size(); ++i) {
        const GaugeInstance& g = instances_[i];
        if (std::strcmp(g.header.name, gauge.c_str()) != 0) continue;
        const std::string& m = modules_[static_cast<size_t>(g.module)].name;
        if (!module.empty() && !iequals(m, module)) continue;
        matches.push_back(i);
        if (std::find(modules_seen.begin(), modules_seen.end(), m) == modules_seen.end()) modules_seen.push_back(m);
    }
    if (matches.empty()) {
        error = "no gauge " + std::string(name) + " on the panel";
        return false;
    }
    if (modules_seen.size() > 1) {
        error = "gauge " + gauge + " is in several modules (" + modules_seen[0] + ", " + modules_seen[1] +
                "); write module!gauge";
        return false;
    }
    instance = matches.front();
    for (size_t i : matches) {
        if (on_screen(i)) {
            instance = i;
            break;
        }
    }
    return true;
}

bool Host::click(size_t instance, int32_t x, int32_t y, uint32_t flags, std::string& error) {
    const GaugeInstance& g = instances_.at(instance);
    if (!on_screen(instance)) {
        error = not_on_screen(instance);
        return false;
    }
    const MouseRegion* best = nullptr;
    bool covered = false;
    uint32_t taken = 0;
    for (const MouseRegion& r : g.shape->regions) {
        if (r.kind != MOUSE_AREA_CLICK || !r.box.contains(x, y)) continue;
        covered = true;
        taken |= r.flags;
        if ((r.flags & flags) == 0) continue;
        if (best == nullptr || r.depth > best->depth) best = &r;
    }
    if (best == nullptr) {
        char buffer[160];
        if (covered) {
            std::snprintf(buffer, sizeof buffer, "the mouse areas of %s at %d %d do not take flags 0x%08X (they take 0x%08X)",
                          g.qualified.c_str(), x, y, flags, taken);
        } else {
            std::snprintf(buffer, sizeof buffer, "no mouse area of %s covers %d %d", g.qualified.c_str(), x, y);
        }
        error = buffer;
        return false;
    }
    if (best->handler != nullptr) {
        PixelPoint point{x, y};
        best->handler(&point, flags);
    } else if (best->event_id != 0) {
        send_event(static_cast<uint32_t>(best->event_id), 0);
    }
    return true;
}

bool Host::tooltip(size_t instance, int32_t x, int32_t y, std::string& text, std::string& error) const {
    const GaugeInstance& g = instances_.at(instance);
    const MouseRegion* best = nullptr;
    for (const MouseRegion& r : g.shape->regions) {
        if (r.kind != MOUSE_AREA_TOOLTIP || !r.box.contains(x, y)) continue;
        if (best == nullptr || r.depth > best->depth) best = &r;
    }
    if (best == nullptr) {
        error = "no tooltip of " + g.qualified + " at " + std::to_string(x) + " " + std::to_string(y);
        return false;
    }
    text = tooltip_text(*best);
    return true;
}

std::string Host::tooltip_text(const MouseRegion& region) const {
    double args[2] = {0.0, 0.0};
    const int32_t count = std::clamp(region.event_id, 0, 2);
    for (int32_t i = 0; i < count; ++i) {
        if (region.args != nullptr && region.args[i] != nullptr) args[i] = region.args[i]();
    }
    return format_tooltip(region.format != nullptr ? region.format : "", args, count);
}

bool Host::element_at(size_t instance, int32_t x, int32_t y, const GaugeElement*& element, std::string& error) const {
    const GaugeInstance& g = instances_.at(instance);
    for (const GaugeElement* e : g.shape->elements) {
        if (e->x == x && e->y == y) {
            element = e;
            return true;
        }
    }
    error = "no element of " + g.qualified + " at " + std::to_string(x) + " " + std::to_string(y);
    return false;
}

bool Host::element_by_order(size_t instance, int32_t n, const GaugeElement*& element, std::string& error) const {
    const GaugeInstance& g = instances_.at(instance);
    if (n < 1 || n > static_cast<int32_t>(g.shape->elements.size())) {
        error = g.qualified + " has " + std::to_string(g.shape->elements.size()) + " element(s); #" + std::to_string(n) + " is none of them";
        return false;
    }
    element = g.shape->elements[static_cast<size_t>(n - 1)];
    return true;
}

}  // namespace volmar_host
