// The host's script language: one command a line, driving the host for procedures,
// demonstrations and tests. A script is parsed whole before it runs (with its includes), so a
// mistake in line 300 is reported before line 1 runs. A failed expect is reported with the
// script file, line, expected and actual value, and the run goes on.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "standalone_host/host.h"
#include "standalone_host/keyboard.h"

namespace volmar_host {

enum class CommandKind {
    frames, seconds,
    set_token, release_token, set_simvar, release_simvar, set_namedvar,
    click, key, type, event,
    open_window, close_window, toggle_window, view, pause,
    save_flight, load_flight, scenario, joystick,
    clear_events, watch,
    expect, print,
};

// What an expect or a print looks at.
enum class Quantity {
    namedvar, token, simvar, element, tooltip, published, unpublished,
    event, no_event, key_passed, key_withheld, file_contains, file_lines, window, watch,
    text, events, gauges, windows, areas, elements,  // print only
};

enum class CompareOp { eq, ne, lt, le, gt, ge };

// What `expect watch NAME ...` compares: the least, the greatest or the mean sample since the
// watch started, or every sample (the least and the greatest both).
enum class WatchStatistic { min, max, mean, all };

struct ScriptLocation {
    std::string file;
    int line = 0;
};

struct Command {
    CommandKind kind = CommandKind::frames;
    Quantity quantity = Quantity::namedvar;
    ScriptLocation at;
    std::string source;      // the line as written, for messages
    std::string name;        // variable, gauge, file, flight, event name
    std::string units;       // simvar units; empty = the variable's own
    std::string text;        // tooltip text, file text, print text, element text
    int64_t id = 0;          // token id, event id, scan code, window id, view, frames, lines
    bool has_id = false;
    int32_t index = 0;       // simvar index
    int32_t x = 0, y = 0;
    int32_t element_order = 0;  // #N, 0 = by position
    double value = 0.0;
    double tolerance = 0.0;
    bool has_value = false;
    bool text_value = false;  // element compared by its text
    CompareOp op = CompareOp::eq;
    uint32_t flags = 0;
    KeyAction key_action = KeyAction::press;
    bool key_stroke = false;  // press and release
    int32_t repeat = 0;
    bool on = false;          // pause on/off, window open/closed
    std::vector<int32_t> keys;  // type
    // watch NAME [averaged S] QUANTITY, expect/print watch NAME ...
    std::string watch_name;
    double watch_averaged_s = 0.0;  // 0: every frame's value is a sample
    bool watch_relative = false;    // samples less the value when the watch started
    WatchStatistic statistic = WatchStatistic::all;
    // frames N until ..., seconds S until ...: the condition (an expect) that ends the wait.
    std::vector<Command> until;
};

struct Script {
    std::vector<Command> commands;
};

// The joystick actions of `joystick N ...`.
enum class JoystickAction { axis, button, hat, unplug, plug };

// The highest controller number the scripts' joystick commands use (0 when none): the host
// plugs in that many virtual controllers before the modules start.
int joysticks_used(const std::vector<Script>& scripts);

// Parses a script file and its includes; errors are "file:line: message". False on any error.
// A table of cases is written once as a loop, unrolled while parsing:
//   for GAUGE FROM TO in            for GAUGE in AZS_Test_1 AZS_Test_2
//       azs36_ikv72_1 0 2               click $GAUGE 10 10
//       AZS_Test_1 2 0                  expect element $GAUGE #1 == 0
//   do                              end
//       click $GAUGE 10 10
//       expect element $GAUGE #1 == $TO
//   end
// $NAME or ${NAME} in the lines repeated is the row's value; loops nest.
bool parse_script_file(const std::string& path, Script& script, std::vector<std::string>& errors);
// Parses text as if it were the file `name` (includes are looked up beside `name`).
bool parse_script_text(const std::string& text, const std::string& name, Script& script,
                       std::vector<std::string>& errors);

// Mouse flags by name: left right release drag move repeat wheelup wheeldown leave (and
// wheelflip), joined with '+', or a number. False when a word is none of them.
bool parse_mouse_flags(const std::string& text, uint32_t& flags);
// The names of mouse flags joined with '+' (bits without a name in hexadecimal).
std::string mouse_flags_text(uint32_t flags);

struct RunCounters {
    int64_t expects_passed = 0;
    int64_t expects_failed = 0;
    int64_t errors = 0;
};

class ScriptRunner {
public:
    ScriptRunner(Host& host, std::ostream& out, std::ostream& err);
    // Paces frames to the frame rate instead of running as fast as the machine allows.
    void set_realtime(bool realtime) { realtime_ = realtime; }
    // A progress line on the error stream at most every `every_s` seconds of wall time.
    void set_progress(bool progress, double every_s = default_progress_every_s) {
        progress_ = progress;
        progress_every_s_ = every_s;
    }
    static constexpr double default_progress_every_s = 5.0;

    // Registers the event values the script's expects ask about, so that the event log answers
    // them exactly (run does it too; call it for every script before the first runs).
    void watch_events(const Script& script);
    void run(const Script& script);
    // Runs frames with the progress line and pacing.
    void run_frames(int64_t count);
    // Runs frames until the condition (an expect of a number) holds, at most count of them;
    // true when it held (checked before the first frame too).
    bool run_frames_until(int64_t count, const Command& condition);
    const RunCounters& counters() const { return counters_; }

private:
    void execute(const Command& c);
    // Press and release of a key.
    void stroke(int32_t scan_code);
    void expect(const Command& c);
    void print(const Command& c);
    // The listings of print gauges, print areas GAUGE and print elements GAUGE.
    void print_gauges(const std::string& where);
    void print_areas(const std::string& where, size_t instance);
    void print_elements(const std::string& where, size_t instance);
    // The number a quantity has now; false with the reason when it has none.
    bool measure(const Command& c, double& value, std::string& text, std::string& error);
    // A wait of frames or seconds, ended early by its condition when it has one.
    void wait(const Command& c, int64_t frames);
    void fail(const Command& c, const std::string& expected, const std::string& actual);
    void error(const Command& c, const std::string& message);
    std::string sim_path(const std::string& path) const;

    // A quantity sampled after every frame from its watch command on: the extremes and the mean
    // of its samples (each frame's value, or the means of successive blocks of frames).
    struct Watch {
        Command quantity;            // the watch command, read as a print of its quantity
        int64_t block_frames = 1;
        double origin = 0.0;         // subtracted from every value (relative watches)
        double block_sum = 0.0;
        int64_t block_count = 0;
        int64_t samples = 0;
        double lo = 0.0, hi = 0.0, sum = 0.0;
        std::string why;             // the first sample that could not be taken, and why
    };
    void start_watch(const Command& c);
    void sample_watches();
    const Watch* find_watch(const std::string& name) const;
    // The statistic an expect or print of a watch asks for; false with the reason when none.
    bool watch_statistic(const Command& c, double& value, std::string& summary, std::string& why) const;
    std::vector<Watch> watches_;

    Host& host_;
    std::ostream& out_;
    std::ostream& err_;
    RunCounters counters_;
    bool realtime_ = false;
    bool progress_ = true;
    double progress_every_s_ = default_progress_every_s;
    // The last progress line, kept across commands: a script of many short runs reports too.
    double last_report_s_ = 0.0;
    int64_t last_report_frame_ = 0;
};

}  // namespace volmar_host
