#include "standalone_host/panel_config.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace volmar_host {

namespace {

std::string trim(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A whole number that fits 32 bits; a longer one is refused, never cut to its low bits.
bool parse_int(const std::string& text, int32_t& value) {
    const std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

void split_gauge_name(const std::string& qualified, std::string& module, std::string& gauge) {
    const size_t bang = qualified.find('!');
    if (bang == std::string::npos) {
        module.clear();
        gauge = qualified;
    } else {
        module = qualified.substr(0, bang);
        gauge = qualified.substr(bang + 1);
    }
}

PanelConfig parse_panel_config(const std::string& text, std::vector<std::string>& errors) {
    PanelConfig config;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    PanelWindowConfig* current = nullptr;
    auto fail = [&](const std::string& why) { errors.push_back("line " + std::to_string(line) + ": " + why); };
    while (std::getline(in, raw)) {
        ++line;
        const std::string s = trim(raw);
        if (s.empty() || s[0] == '#' || s[0] == ';') continue;
        if (s.front() == '[') {
            current = nullptr;
            if (s.back() != ']') {
                fail("a section header ends with ']'");
                continue;
            }
            std::istringstream words(s.substr(1, s.size() - 2));
            std::string kind, number, extra;
            words >> kind >> number >> extra;
            int32_t n = 0;
            if (!parse_int(number, n) || n <= 0 || !extra.empty()) {
                fail("a section is [view N] or [window ID] with a positive number");
                continue;
            }
            kind = lower(kind);
            PanelWindowConfig window;
            if (kind == "view") {
                window.view = n;
                window.name = "view " + number;
            } else if (kind == "window") {
                window.id = n;
                window.name = "window " + number;
            } else {
                fail("unknown section kind '" + kind + "' (view or window)");
                continue;
            }
            for (const auto& w : config.windows) {
                if ((window.view != 0 && w.view == window.view) || (window.id != 0 && w.id == window.id)) {
                    fail("section [" + s.substr(1, s.size() - 2) + "] appears twice");
                }
            }
            config.windows.push_back(std::move(window));
            current = &config.windows.back();
            continue;
        }
        const size_t eq = s.find('=');
        if (eq == std::string::npos) {
            fail("expected key = value");
            continue;
        }
        if (current == nullptr) {
            fail("a key before the first section");
            continue;
        }
        const std::string key = lower(trim(s.substr(0, eq)));
        const std::string value = trim(s.substr(eq + 1));
        if (key == "name") {
            current->name = value;
        } else if (key == "open") {
            int32_t open = 0;
            if (!parse_int(value, open) || (open != 0 && open != 1)) {
                fail("open is 0 or 1");
            } else if (current->view != 0) {
                fail("a view's panel is shown with its view, it has no open key");
            } else {
                current->open = open == 1;
            }
        } else if (key == "gauge") {
            GaugePlacement placement;
            placement.line = line;
            std::vector<std::string> fields;
            std::istringstream parts(value);
            std::string field;
            while (std::getline(parts, field, ',')) fields.push_back(trim(field));
            if (fields.empty() || fields[0].empty() || fields.size() > 5) {
                fail("gauge = module!name[, x, y[, width[, height]]]");
                continue;
            }
            split_gauge_name(fields[0], placement.module, placement.gauge);
            int32_t* numbers[] = {&placement.x, &placement.y, &placement.width, &placement.height};
            bool ok = !placement.gauge.empty();
            for (size_t i = 1; i < fields.size(); ++i) ok = parse_int(fields[i], *numbers[i - 1]) && ok;
            if (!ok) {
                fail("gauge = module!name[, x, y[, width[, height]]] with whole numbers");
                continue;
            }
            if (placement.width < 0 || placement.height < 0) {
                fail("a gauge's width and height are not negative");
                continue;
            }
            current->gauges.push_back(std::move(placement));
        } else {
            fail("unknown key '" + key + "' (name, open, gauge)");
        }
    }
    return config;
}

}  // namespace volmar_host
