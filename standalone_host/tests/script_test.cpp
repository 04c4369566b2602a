// The script language: what the parser accepts, its error messages, and how a run reports
// expects that hold and fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "standalone_host/script.h"
#include "standalone_host/scripted_world.h"

using namespace volmar_host;
namespace fs = std::filesystem;

namespace {

Script parse_ok(const std::string& text) {
    Script script;
    std::vector<std::string> errors;
    EXPECT_TRUE(parse_script_text(text, "/tmp/t.vhs", script, errors)) << (errors.empty() ? "" : errors[0]);
    return script;
}

std::string parse_error(const std::string& text) {
    Script script;
    std::vector<std::string> errors;
    EXPECT_FALSE(parse_script_text(text, "/tmp/t.vhs", script, errors)) << text;
    return errors.empty() ? "" : errors[0];
}

}  // namespace

// Every command form of the language parses, comments and blank lines are skipped.
TEST(ScriptParser, AcceptsTheLanguage) {
    const Script s = parse_ok(
        "# a comment\n"
        "\n"
        "frames 10\n"
        "seconds 2.5   # trailing comment\n"
        "set token 23 0x1852\n"
        "release token 23\n"
        "set simvar \"FUEL TANK CENTER QUANTITY\" 1200 gallon\n"
        "set simvar \"PAYLOAD STATION WEIGHT\" 2 5000 pound\n"
        "release simvar \"PAYLOAD STATION WEIGHT\" 2\n"
        "set namedvar spoil_tr_pos 50\n"
        "click UVO 250 260\n"
        "click Ardex_VolmarX!UprStoykRuchk 100 50 left+drag\n"
        "click RUD 20 190 right repeat\n"
        "click X 1 2 0x20000000\n"
        "key 70\n"
        "key SCROLLLOCK press\n"
        "key KP5 repeat 3\n"
        "key 82 release\n"
        "type SCROLLLOCK KP1 KP2 ENTER\n"
        "event 66507 12300\n"
        "event RUDDER_LEFT\n"
        "open window 12300\n"
        "close window 12300\n"
        "toggle window 12300\n"
        "view 2\n"
        "pause on\n"
        "save flight Cruise\n"
        "load flight Cruise\n"
        "clear events\n"
        "expect namedvar vr75_str == 0\n"
        "expect namedvar vr75_str >= -75 0.5\n"
        "expect token 61 < 300\n"
        "expect simvar \"FUEL TANK CENTER QUANTITY\" == 1200 0.1 gallon\n"
        "expect simvar \"EXIT OPEN\" 2 == 0\n"
        "expect element COM_1 10 20 == 1\n"
        "expect element COM_1 #3 != 5 0.01\n"
        "expect element Load_Panel #7 == \"12000\"\n"
        "expect tooltip UVO 240 240 \"1013.2 MB    29.92 IN HG\"\n"
        "expect published Kirsa_N2_GOT == 1\n"
        "expect unpublished Kirsa_N2_GOT\n"
        "expect event 66507 12300\n"
        "expect event RUDDER_LEFT\n"
        "expect no-event 65786\n"
        "expect key-passed 70\n"
        "expect key-withheld KP5\n"
        "expect file Gauges/pizma_cfg/pizma.txt contains [punkt]\n"
        "expect file $DOCUMENTS/Volmar_MSRP/msrp.txt lines >= 3\n"
        "expect window 12300 open\n"
        "print namedvar vr75_str\n"
        "print \"hello\"\n"
        "print the rest of the line\n"
        "print events\n"
        "print windows\n"
        "#3 a numbered note is a comment too\n");
    EXPECT_EQ(s.commands.size(), 51u);
    EXPECT_EQ(s.commands[2].kind, CommandKind::set_token);
    EXPECT_EQ(s.commands[2].value, static_cast<double>(0x1852));
    EXPECT_EQ(s.commands[5].index, 2);
    EXPECT_EQ(s.commands[5].value, 5000.0);
    EXPECT_EQ(s.commands[5].units, "pound");
    EXPECT_EQ(s.commands[9].flags, MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG);
    EXPECT_EQ(s.commands[10].flags, MOUSE_RIGHTSINGLE | MOUSE_DOWN_REPEAT);
    EXPECT_TRUE(s.commands[12].key_stroke);
    EXPECT_EQ(s.commands[13].id, 70);
    EXPECT_EQ(s.commands[14].repeat, 3);
    EXPECT_EQ(s.commands[16].keys, (std::vector<int32_t>{70, 79, 80, 28}));
    EXPECT_EQ(s.commands[33].element_order, 3);
    EXPECT_TRUE(s.commands[34].text_value);
    EXPECT_EQ(s.commands[35].text, "1013.2 MB    29.92 IN HG");
    EXPECT_EQ(s.commands[0].at.line, 3);
}

// Mistakes are reported with the file, the line and what was expected.
TEST(ScriptParser, ErrorMessages) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"fly to Moscow", "unknown command 'fly'"},
        {"frames", "frames N"},
        {"frames -3", "frames N"},
        {"seconds ten", "seconds S"},
        {"set token 61", "set token ID VALUE"},
        {"set simvar FUEL 3", "set simvar \"NAME\""},
        {"set simvar \"FUEL\" 3 furlongs", "unknown units \"furlongs\""},
        {"click UVO 10", "click GAUGE X Y"},
        {"click UVO 10 20 sideways", "click GAUGE X Y"},
        {"key NOSUCHKEY", "key SCANCODE|KEYNAME"},
        {"key 70 twice", "unexpected 'twice'"},
        {"type", "type KEY"},
        {"open 12300", "open window ID"},
        {"pause maybe", "pause on|off"},
        {"expect namedvar x", "expect namedvar NAME OP VALUE"},
        {"expect namedvar x =~ 3", "expect namedvar NAME OP VALUE"},
        {"expect token 61 == 3 -1", "expect token ID OP VALUE"},
        {"expect element UVO 1 2 < \"a\"", "a text compares with == or !="},
        {"expect window 12300 ajar", "expect window ID open|closed"},
        {"expect file x", "expect file PATH contains TEXT"},
        {"expect weather == fine", "expect what?"},
        {"print \"unclosed", "a quoted text is not closed"},
        {"include", "include FILE"},
        {"include /no/such/file.vhs", "cannot read /no/such/file.vhs"},
        {"set token 4096 1", "the host holds tokens 0..4095"},
        {"release token 9999", "the host holds tokens 0..4095"},
        {"expect event 65695 3000000000", "an event value is a 32-bit integer"},
        {"event 65695 -2147483649", "an event value is a 32-bit integer"},
    };
    for (const Case& c : cases) {
        const std::string error = parse_error(std::string("frames 1\n") + c.line + "\n");
        EXPECT_EQ(error.rfind("/tmp/t.vhs:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " gave: " << error;
    }
}

// Includes are read beside the including file; a file that includes itself is an error.
TEST(ScriptParser, Includes) {
    const fs::path dir = fs::path(testing::TempDir()) / "script_includes";
    fs::create_directories(dir);
    std::ofstream(dir / "main.vhs") << "frames 1\ninclude part.vhs\nframes 3\n";
    std::ofstream(dir / "part.vhs") << "frames 2\n";
    std::ofstream(dir / "loop.vhs") << "include loop.vhs\n";
    Script script;
    std::vector<std::string> errors;
    ASSERT_TRUE(parse_script_file((dir / "main.vhs").string(), script, errors));
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[1].id, 2);
    EXPECT_EQ(fs::path(script.commands[1].at.file).filename(), "part.vhs");
    Script loop;
    EXPECT_FALSE(parse_script_file((dir / "loop.vhs").string(), loop, errors));
    EXPECT_NE(errors.back().find("would include itself"), std::string::npos) << errors.back();
    // A chain of distinct files deeper than the host follows is reported as such.
    for (int i = 0; i < 20; ++i) {
        std::ofstream(dir / ("deep" + std::to_string(i) + ".vhs")) << "include deep" << i + 1 << ".vhs\n";
    }
    std::ofstream(dir / "deep20.vhs") << "frames 1\n";
    Script deep;
    EXPECT_FALSE(parse_script_file((dir / "deep0.vhs").string(), deep, errors));
    EXPECT_NE(errors.back().find("nests deeper than"), std::string::npos) << errors.back();
}

TEST(ScriptParser, MouseFlags) {
    uint32_t flags = 0;
    EXPECT_TRUE(parse_mouse_flags("left+release", flags));
    EXPECT_EQ(flags, MOUSE_LEFTSINGLE | MOUSE_LEFTRELEASE);
    EXPECT_TRUE(parse_mouse_flags("wheelup+wheeldown+leave+move", flags));
    EXPECT_EQ(flags, MOUSE_WHEEL_UP | MOUSE_WHEEL_DOWN | MOUSE_LEAVE | MOUSE_MOVE);
    EXPECT_TRUE(parse_mouse_flags("0x00800000", flags));
    EXPECT_EQ(flags, MOUSE_LEFTDRAG);
    EXPECT_FALSE(parse_mouse_flags("left++right", flags));
    EXPECT_FALSE(parse_mouse_flags("0", flags));
}

// A run counts expects; a failed one names the file, the line, expected and actual values,
// and the run goes on.
TEST(ScriptRunner, ReportsFailuresAndGoesOn) {
    const fs::path root = fs::path(testing::TempDir()) / "script_runner_root";
    fs::create_directories(root);
    std::ofstream(root / "panel.cfg") << "[view 1]\n";
    HostOptions options;
    options.sim_root = root.string();
    options.panel_file = (root / "panel.cfg").string();
    options.modules = {VOLMAR_BINARY_DIR "/lib/test_modules/HostProbe_A.so"};
    std::ostringstream log, out, err;
    Host host(options, std::make_unique<ScriptedWorld>(), log);
    ASSERT_TRUE(host.start());
    const Script s = parse_ok(
        "set token 61 250\n"
        "frames 18\n"
        "expect token 61 == 250\n"
        "expect token 61 == 251 0.5\n"
        "expect namedvar ProbeA_frames == 0\n"
        "expect namedvar no_such_var == 0\n"
        "expect token 604 == 1 1e-9\n"
        "click NoGauge 1 2\n"
        "print token 61\n");
    ScriptRunner runner(host, out, err);
    runner.run(s);
    EXPECT_EQ(runner.counters().expects_passed, 3);
    EXPECT_EQ(runner.counters().expects_failed, 2);
    EXPECT_EQ(runner.counters().errors, 1);
    const std::string e = err.str();
    EXPECT_NE(e.find("/tmp/t.vhs:4: expect failed: expect token 61 == 251 0.5\n    expected == 251 ± 0.5, actual 250"), std::string::npos) << e;
    EXPECT_NE(e.find("/tmp/t.vhs:6: expect failed"), std::string::npos) << e;
    EXPECT_NE(e.find("named variable no_such_var is not registered"), std::string::npos) << e;
    EXPECT_NE(e.find("/tmp/t.vhs:8: error: no gauge NoGauge"), std::string::npos) << e;
    EXPECT_NE(out.str().find("t.vhs:9: token 61 = 250"), std::string::npos) << out.str();
}

namespace {

struct ProbeRun {
    std::ostringstream log, out, err;
    std::unique_ptr<Host> host;
    explicit ProbeRun(const char* name) {
        const fs::path root = fs::path(testing::TempDir()) / name;
        fs::create_directories(root);
        std::ofstream(root / "panel.cfg") << "[view 1]\n";
        HostOptions options;
        options.sim_root = root.string();
        options.panel_file = (root / "panel.cfg").string();
        options.modules = {VOLMAR_BINARY_DIR "/lib/test_modules/HostProbe_A.so"};
        host = std::make_unique<Host>(options, std::make_unique<ScriptedWorld>(), log);
        EXPECT_TRUE(host->start()) << log.str();
    }
};

}  // namespace

// expect event ID VALUE finds a value sent among many others (an axis event changes every
// frame), and expect no-event does not pass when the log could not hold every event.
TEST(ScriptRunner, EventExpectsAreExact) {
    ProbeRun r("script_runner_events");
    std::string text;
    for (int v = 0; v < 40; ++v) text += "event 65695 " + std::to_string(v) + "\n";
    text += "event AXIS_OF_A_NAME 12\nevent 65695 -5000\n";
    for (int v = 40; v < 80; ++v) text += "event 65695 " + std::to_string(v) + "\n";
    text += "expect event 65695 -5000\n"
            "expect event AXIS_OF_A_NAME 12\n"
            "expect event 65695 -5001\n"
            "clear events\n";
    for (int id = 70000; id < 70000 + EventLog::capacity + 10; ++id) text += "event " + std::to_string(id) + "\n";
    text += "expect no-event 65695\n";
    ScriptRunner runner(*r.host, r.out, r.err);
    runner.run(parse_ok(text));
    EXPECT_EQ(runner.counters().expects_passed, 2) << r.err.str();
    EXPECT_EQ(runner.counters().expects_failed, 2);
    EXPECT_NE(r.err.str().find("expect event 65695 -5001\n    expected sent with value -5001"), std::string::npos) << r.err.str();
    EXPECT_NE(r.err.str().find("the event log overflowed"), std::string::npos) << r.err.str();
}

// The progress line comes for a script of many short runs too, not only for one long run.
TEST(ScriptRunner, ProgressAcrossShortRuns) {
    ProbeRun r("script_runner_progress");
    std::string text;
    for (int i = 0; i < 130; ++i) text += "frames 1\n";
    ScriptRunner runner(*r.host, r.out, r.err);
    runner.set_progress(true, 0.0);
    runner.run(parse_ok(text));
    EXPECT_NE(r.err.str().find("s simulated, frame 64, "), std::string::npos) << r.err.str();
    EXPECT_NE(r.err.str().find("s simulated, frame 128, "), std::string::npos) << r.err.str();
}

// A bare key (press and release) is judged by its press: the probe withholds A's press and,
// like every hook, passes the release; an explicit release is judged by itself.
TEST(ScriptRunner, KeyStrokeIsJudgedByItsPress) {
    ProbeRun r("script_runner_keys");
    ScriptRunner runner(*r.host, r.out, r.err);
    runner.run(parse_ok("key A\n"
                        "expect key-withheld A\n"
                        "type B A\n"
                        "expect key-withheld A\n"
                        "expect key-passed B\n"
                        "key A press\n"
                        "key A release\n"
                        "expect key-passed A\n"));
    EXPECT_EQ(runner.counters().expects_failed, 0) << r.err.str();
    EXPECT_EQ(runner.counters().expects_passed, 4);
}

// A table of cases: the lines between "for" and "end" once per row, $NAME and ${NAME} put in,
// loops nested, $SIM and other words with '$' left alone.
TEST(ScriptParser, ForLoopsUnrollTheirRows) {
    const Script s = parse_ok(
        "for GAUGE FROM TO in\n"
        "    AZS_1 0 2\n"
        "\n"
        "    \"AZS 2\" 2 0\n"
        "do\n"
        "    click $GAUGE 10 10   # a comment\n"
        "    expect element ${GAUGE} #1 == $TO\n"
        "end\n"
        "for N in 1 2 3\n"
        "    for K in a b\n"
        "        set namedvar v_${N}_$K $N\n"
        "    end\n"
        "end\n"
        "expect file $SIM/x.txt lines == 1\n");
    ASSERT_EQ(s.commands.size(), 4u + 6u + 1u);
    EXPECT_EQ(s.commands[0].name, "AZS_1");
    EXPECT_EQ(s.commands[1].value, 2.0);
    EXPECT_EQ(s.commands[2].name, "AZS 2");
    EXPECT_EQ(s.commands[3].value, 0.0);
    EXPECT_EQ(s.commands[3].source, "expect element \"AZS 2\" #1 == 0");
    EXPECT_EQ(s.commands[3].at.line, 7);
    EXPECT_EQ(s.commands[4].name, "v_1_a");
    EXPECT_EQ(s.commands[9].name, "v_3_b");
    EXPECT_EQ(s.commands[9].value, 3.0);
    EXPECT_EQ(s.commands[10].name, "$SIM/x.txt");
}

// A faulty loop is reported at its line; a mistake in the repeated lines once, with its row.
TEST(ScriptParser, ForLoopMistakes) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"for G in a b\nframes 1\n", ":2: a 'for' has no 'end'"},
        {"for G H in\na 1\nframes 1\nend\n", ":2: a 'for' with rows has no 'do'"},
        {"for G H in a 1 b\nend\n", ":2: 3 value(s) for 2 loop variable(s)"},
        {"for G H in\na 1\nb\ndo\nend\n", ":4: a row gives 1 value(s) to 2 loop variable(s)"},
        {"for gauge in a\nend\n", "a loop variable is written in capitals"},
        {"for SIM in a\nend\n", "a loop variable is written in capitals"},
        {"for G in\ndo\nend\n", "a 'for' without values"},
        {"end\n", ":2: 'end' without its 'for'"},
        {"for G in a b\nframes $G\nend\n", ":3: frames N (N >= 0) (in the row of line 2)"},
    };
    for (const Case& c : cases) {
        Script script;
        std::vector<std::string> errors;
        EXPECT_FALSE(parse_script_text(std::string("frames 1\n") + c.text, "/tmp/t.vhs", script, errors)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text << (errors.empty() ? "" : errors[0] + " / " + errors.back());
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.text << " gave: " << errors[0];
    }
}

// Every row of the command and quantity tables is reached by its words; a first word shared by
// several commands names them all.
TEST(ScriptParser, CommandTable) {
    const Script s = parse_ok("print gauges\nprint areas UVO\nprint elements Ardex_VolmarX!UVO\nprint key A\n");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].quantity, Quantity::gauges);
    EXPECT_EQ(s.commands[1].quantity, Quantity::areas);
    EXPECT_EQ(s.commands[2].name, "Ardex_VolmarX!UVO");
    EXPECT_EQ(s.commands[3].quantity, Quantity::key_passed);
    const std::string set = parse_error("set colour 3\n");
    EXPECT_NE(set.find("set token ID VALUE; set simvar"), std::string::npos) << set;
    EXPECT_NE(set.find("set namedvar NAME VALUE"), std::string::npos) << set;
    EXPECT_NE(parse_error("print areas\n").find("print areas GAUGE"), std::string::npos);
    EXPECT_NE(parse_error("expect gauges\n").find("expect what?"), std::string::npos);
}

// The listings show where things are; an element of a gauge that is not served is reported
// as such, with every view and window that holds the gauge.
TEST(ScriptRunner, ListingsAndGaugesNotServed) {
    const fs::path root = fs::path(testing::TempDir()) / "script_runner_listings";
    fs::create_directories(root);
    std::ofstream(root / "panel.cfg") << "[view 1]\nname = Main\ngauge = HostProbe_A!Probe, 5, 6, 100, 80\n"
                                         "[view 2]\ngauge = HostProbe_A!Probe\n"
                                         "[window 500]\nname = Probe window\ngauge = HostProbe_A!DigTest, 1, 2\n";
    HostOptions options;
    options.sim_root = root.string();
    options.panel_file = (root / "panel.cfg").string();
    options.modules = {VOLMAR_BINARY_DIR "/lib/test_modules/HostProbe_A.so"};
    std::ostringstream log, out, err;
    Host host(options, std::make_unique<ScriptedWorld>(), log);
    ASSERT_TRUE(host.start()) << log.str();
    ScriptRunner runner(host, out, err);
    runner.run(parse_ok("frames 1\n"
                        "print gauges\n"
                        "print areas Probe\n"
                        "print elements Probe\n"
                        "print elements DigTest\n"
                        "expect element DigTest #1 == 0\n"
                        "print element DigTest #1\n"
                        "view 3\n"
                        "expect element Probe #2 == 0\n"
                        "click Probe 1 1\n"));
    const std::string o = out.str(), e = err.str();
    EXPECT_NE(o.find("t.vhs:2: view 1 \"Main\" (shown): 1 gauge(s):\n    HostProbe_A!Probe at 5 6, 100x80, 4 element(s), "), std::string::npos) << o;
    EXPECT_NE(o.find("window 500 \"Probe window\" (closed): 1 gauge(s):\n    HostProbe_A!DigTest at 1 2"), std::string::npos) << o;
    EXPECT_NE(o.find("view 2 (not shown): 1 gauge(s); view 2 lists them"), std::string::npos) << o;
    EXPECT_NE(o.find("t.vhs:3: HostProbe_A!Probe: "), std::string::npos) << o;
    EXPECT_NE(o.find("click "), std::string::npos) << o;
    EXPECT_NE(o.find("tooltip "), std::string::npos) << o;
    EXPECT_NE(o.find("#2 needle at 10 20: "), std::string::npos) << o;
    EXPECT_NE(o.find("#3 icon at 10 20 (0 picture(s)): "), std::string::npos) << o;
    EXPECT_NE(o.find("#4 string at 30 40: \""), std::string::npos) << o;
    EXPECT_NE(o.find("HostProbe_A!DigTest: 4 element(s); values not shown: its gauge is not being served"), std::string::npos) << o;
    EXPECT_NE(o.find("t.vhs:7: element DigTest #1: its gauge is not being served: HostProbe_A!DigTest is not on screen "
                     "(it is in window 500 \"Probe window\" (closed))"), std::string::npos) << o;
    EXPECT_NE(e.find("t.vhs:6: expect failed"), std::string::npos) << e;
    EXPECT_NE(e.find("t.vhs:9: expect failed: expect element Probe #2 == 0\n    expected == 0, actual its gauge is not being served: "
                     "HostProbe_A!Probe is not on screen (it is in view 1 \"Main\" (not shown), view 2 (not shown))"), std::string::npos) << e;
    EXPECT_NE(e.find("t.vhs:10: error: HostProbe_A!Probe is not on screen (it is in view 1 \"Main\" (not shown), view 2 (not shown))"),
              std::string::npos) << e;
    EXPECT_EQ(runner.counters().expects_failed, 2);
}

// Numbers are checked before they are narrowed: an index, a coordinate, a window, a wait or a
// joystick value out of its type's range is a script error at its line, never a wrapped value.
TEST(ScriptParser, NumbersOutOfRangeAreErrors) {
    const char* const cases[] = {
        "set simvar \"FUEL TANK CENTER QUANTITY\" 1e300 5",
        "set simvar \"FUEL TANK CENTER QUANTITY\" 4294967297 5",
        "set simvar \"FUEL TANK CENTER QUANTITY\" -1 5",
        "release simvar \"FUEL TANK CENTER QUANTITY\" 4294967297",
        "expect simvar \"FUEL TANK CENTER QUANTITY\" 4294967297 == 0",
        "click UVO 4294967296 10",
        "expect element UVO #4294967297 == 0",
        "window 4294979596",
        "view 4294967297",
        "expect token 4294967297 == 0",
        "seconds 1e300",
        "joystick 1 axis 0 1e300",
        "joystick 1 button 4294967297 1",
    };
    for (const char* text : cases) {
        EXPECT_NE(parse_error(std::string("frames 1\n") + text + "\n").find("/tmp/t.vhs:2: "), std::string::npos) << text;
    }
}

// A watch samples its quantity after every frame from the line that starts it (or restarts
// it): its least, greatest and mean sample, each frame's value or the means of blocks of
// frames, or with `relative` the change since it started; `all` holds when every sample does.
TEST(ScriptRunner, WatchesJudgeAQuantityOverTime) {
    ProbeRun r("script_runner_watches");
    ScriptRunner runner(*r.host, r.out, r.err);
    // Frames of 1/18 s: "averaged 0.1" is blocks of 2 frames; the last, unfinished, is no sample.
    runner.run(parse_ok("set token 61 10\n"
                        "watch speed token 61\n"
                        "watch smooth averaged 0.1 token 61\n"
                        "frames 2\n"
                        "set token 61 30\n"
                        "frames 2\n"
                        "set token 61 20\n"
                        "frames 1\n"
                        "expect watch speed min == 10\n"
                        "expect watch speed max == 30\n"
                        "expect watch speed mean == 20 1e-9\n"
                        "expect watch speed all == 20 10\n"
                        "expect watch speed all >= 10\n"
                        "expect watch smooth mean == 20 1e-9\n"
                        "print watch smooth\n"
                        "expect watch speed all == 20 9\n"
                        "expect watch speed max < 30\n"
                        "watch speed token 61\n"
                        "expect watch speed min == 20\n"
                        "frames 1\n"
                        "expect watch speed all == 20\n"
                        "watch missing namedvar no_such_var\n"
                        "frames 1\n"
                        "expect watch missing min > 0\n"
                        "watch change relative token 61\n"
                        "set token 61 26\n"
                        "frames 1\n"
                        "expect watch change all == 6\n"
                        "print watch change\n"));
    EXPECT_EQ(runner.counters().expects_passed, 8) << r.err.str();
    EXPECT_EQ(runner.counters().expects_failed, 4);
    const std::string e = r.err.str();
    EXPECT_NE(e.find("expect watch speed all == 20 9\n    expected == 20 ± 9, actual min 10, max 30, mean 20 of 5 sample(s)"), std::string::npos) << e;
    EXPECT_NE(e.find("expect watch speed min == 20\n    expected == 20, actual no sample yet"), std::string::npos) << e;
    EXPECT_NE(e.find("actual watch missing namedvar no_such_var: no value on frame"), std::string::npos) << e;
    EXPECT_NE(e.find("named variable no_such_var is not registered"), std::string::npos) << e;
    EXPECT_NE(r.out.str().find("watch smooth: min 10, max 30, mean 20 of 2 sample(s) (means of 2 frames)"), std::string::npos) << r.out.str();
    EXPECT_NE(r.out.str().find("watch change: min 6, max 6, mean 6 of 1 sample(s) less 20 at its start"), std::string::npos) << r.out.str();
}

// A wait ends early when its condition holds (checked before the first frame too); one that
// never holds is a failed expect that names the value at its end. Token 1 counts the frames.
TEST(ScriptRunner, WaitsUntilAConditionHolds) {
    ProbeRun r("script_runner_until");
    ScriptRunner runner(*r.host, r.out, r.err);
    runner.run(parse_ok("set token 61 5\n"
                        "frames 10 until token 61 == 5\n"
                        "print token 1\n"
                        "seconds 1 until token 1 >= 7\n"
                        "print token 1\n"
                        "frames 3 until token 61 > 6\n"
                        "print token 1\n"));
    EXPECT_EQ(runner.counters().expects_passed, 2) << r.err.str();
    EXPECT_EQ(runner.counters().expects_failed, 1);
    const std::string out = r.out.str();
    EXPECT_NE(out.find("t.vhs:3: token 1 = 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("t.vhs:5: token 1 = 7\n"), std::string::npos) << out;
    EXPECT_NE(out.find("t.vhs:7: token 1 = 10\n"), std::string::npos) << out;
    EXPECT_NE(r.err.str().find("frames 3 until token 61 > 6\n    expected > 6 within 3 frame(s), actual 5 at the end"), std::string::npos) << r.err.str();
}

// A watch is of a number, started before it is asked about; so is the condition of a wait.
TEST(ScriptParser, WatchMistakes) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"watch", "watch NAME [averaged S] [relative] QUANTITY"},
        {"watch w", "watch NAME [averaged S] [relative] QUANTITY"},
        {"watch w averaged 0 token 61", "averaged S (0 < S <= 1e9)"},
        {"watch relative token 61", "watch NAME [averaged S] [relative] QUANTITY"},
        {"watch w tooltip UVO 1 2", "watch NAME [averaged S] [relative] QUANTITY"},
        {"watch w the altitude", "watch NAME [averaged S] [relative] QUANTITY"},
        {"watch w token 61 extra", "unexpected 'extra'"},
        {"expect watch w max < 3", "no watch w is started before this line"},
        {"watch w token 61\nexpect watch w median < 3", "expect watch NAME min|max|mean|all OP VALUE"},
        {"watch w token 61\nexpect watch w all != 3", "all compares with == < <= > >="},
        {"seconds 3 until", "seconds S until QUANTITY OP VALUE"},
        {"frames 3 until token 61", "expect token ID OP VALUE"},
        {"frames 3 until window 1 open", "frames N until QUANTITY OP VALUE"},
        {"frames 3 while token 61 == 1", "unexpected 'while'"},
    };
    for (const Case& c : cases) {
        const std::string error = parse_error(std::string(c.text) + "\n");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
}
