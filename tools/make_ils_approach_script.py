#!/usr/bin/env python3
"""Writes standalone_host/tests/scripts/ils_approach.vhs: an approach to Sheremetyevo 24L flown by
the simulator autopilot's panel events (heading hold on the localiser course, the selected
altitude stepped down the 3 degree glide path, the levers back), with expects on the receiver's
localiser and glide-slope deviations, the DME and the marker beacons.

The inputs are fixed here; the expects come from one run of them in volmar-host (the world is
deterministic, so the script repeats that run exactly). Run it again after a change of the
world's dynamics or receivers, from the repository, with the host built:

    tools/make_ils_approach_script.py [--host build/release/bin/volmar-host]
"""
import argparse
import math
import os
import re
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENARIO = "approach_uuee_24l.scn"
OUTPUT = os.path.join(ROOT, "standalone_host", "tests", "scripts", "ils_approach.vhs")

START_ALONG_M = -14000.0      # the scenario's start before the threshold
START_ABOVE_PATH_M = 100.0
START_ALTITUDE_M = 1040      # the scenario's altitude_m
ELEVATION_M = 186.7           # the aerodrome's
GLIDE_DEG, TCH_M = 3.0, 15.0
GROUND_SPEED_MS = 78.5        # of the descent at the levers below
LEAD_S = 16.0                 # the autopilot's altitude capture lags about this much
LEVER = 0.18                  # throttle of the descent
HEADINGS = [235, 235, 234]    # the bug in turn: 244.0 true less the variation of 9.4
STEP_FRAMES = 90              # a new altitude and bug every 5 s
END_FRAME = 18 * 175
TOKENS = (31, 40, 41, 354, 61, 42, 44)   # DME, deviations, marker, speed, flags, glide flag


def inputs():
    """Frame -> the events sent then."""
    out, started = {}, False
    start_height = -START_ALONG_M * math.tan(math.radians(GLIDE_DEG)) + TCH_M + START_ABOVE_PATH_M
    for k, frame in enumerate(range(0, END_FRAME, STEP_FRAMES)):
        along = START_ALONG_M + GROUND_SPEED_MS * frame / 18.0
        target = -(along + LEAD_S * GROUND_SPEED_MS) * math.tan(math.radians(GLIDE_DEG)) + TCH_M
        cmds = []
        if target < start_height - START_ABOVE_PATH_M:
            cmds.append("event AP_ALT_VAR_SET_METRIC %d" % round(ELEVATION_M + max(target, 20.0)))
            if not started:
                cmds += ["event %d %d" % (e, round(LEVER * 16383)) for e in (65820, 65821, 65822, 65823)]
                started = True
        cmds.append("event HEADING_BUG_SET %d" % HEADINGS[k % len(HEADINGS)])
        out[frame] = cmds
    return out


def header(scenario):
    return [
        "scenario " + scenario,
        "event HEADING_BUG_SET 235", "event AP_HDG_HOLD",
        "event AP_ALT_VAR_SET_METRIC %d" % START_ALTITUDE_M, "event AP_ALT_HOLD", "event AP_MASTER",
    ]


def probe(host):
    """Runs the inputs, printing the tokens every 3 frames; frame -> {token: value}."""
    events = inputs()
    lines = header(os.path.join(ROOT, "standalone_host", "world", "data", SCENARIO))
    for frame in range(0, END_FRAME, 3):
        lines += events.get(frame, [])
        lines.append("frames 3")
        lines.append("print text F%d" % (frame + 3))
        lines += ["print token %d" % t for t in TOKENS]
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "probe.vhs")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        out = subprocess.run([host, "--quiet", "--fresh-sim-root", os.path.join(tmp, "sim"), "--script", script],
                             capture_output=True, text=True, check=True).stdout
    rows, cur = {}, None
    for line in out.splitlines():
        m = re.search(r"text F(\d+)", line)
        if m:
            cur = int(m.group(1))
            rows[cur] = {}
            continue
        m = re.search(r"token (\d+) = (\S+)", line)
        if m and cur is not None:
            rows[cur][int(m.group(1))] = float(m.group(2))
    return {f: r for f, r in rows.items() if len(r) == len(TOKENS)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", default=os.path.join(ROOT, "build", "release", "bin", "volmar-host"))
    args = parser.parse_args()
    rows = probe(args.host)
    checks, windows, prev, start = {}, [], 0, None
    for f in sorted(rows):
        m = int(rows[f][354])
        if m != prev:
            if m != 0:
                start = f
            else:
                windows.append((prev, start, f))
            prev = m
    names = {1: "outer", 2: "middle", 3: "inner"}
    if [w[0] for w in windows] != [1, 2, 3]:
        raise SystemExit("the run did not pass the outer, middle and inner markers in order: %s" % windows)
    for m, a, b in windows:
        checks.setdefault(a + ((b - a) // 6) * 3, []).append("expect token 354 == %d             # %s marker" % (m, names[m]))
        checks.setdefault(b + 6, []).append("expect token 354 == 0")
    on_path = [f for f in sorted(rows) if abs(rows[f][41]) < 20 and rows[f][31] > 0.6]
    last_dme = None
    for f in range(on_path[0] - on_path[0] % STEP_FRAMES + 3, on_path[-1] + 1, STEP_FRAMES):
        c = ["expect token 42 == 3               # TO, localiser", "expect token 44 == 1               # glide slope received",
             "expect token 40 == 0 10            # on the localiser", "expect token 41 == 0 30            # on the glide path"]
        if last_dme is not None:
            c.append("expect token 31 < %.3f             # DME decreasing" % last_dme)
        last_dme = rows[f][31]
        checks.setdefault(f, []).extend(c)
    last = windows[-1][2] + 6
    checks.setdefault(last, []).append("expect token 31 < 0.35             # at the threshold")
    out = [
        "# An approach to Sheremetyevo 24L flown by the simulator autopilot's panel events as a crew",
        "# would send them: heading hold on the localiser course (the bug alternates 235 and 234, the",
        "# course of 244.0 true less the variation of 9.4), the selected altitude stepped down the",
        "# 3 degree path every 5 s for a ground speed of %.1f m/s, %d s ahead (the autopilot's lag)," % (GROUND_SPEED_MS, LEAD_S),
        "# the levers back to %d %%. The receiver shows the localiser and glide path centred within" % round(LEVER * 100),
        "# a tenth and a quarter of full scale, the DME falls to the threshold and the outer,",
        "# middle and inner markers come in order. (The deviations against the geometry itself are",
        "# checked in the world's ILS test; the marker frames and DME figures here are those of a run",
        "# of these same inputs, which the deterministic world repeats exactly: written by",
        "# tools/make_ils_approach_script.py.)",
    ] + header("../../world/data/" + SCENARIO)
    events, at = inputs(), 0
    for f in sorted(set(events) | set(checks)):
        if f > last:
            break
        if f > at:
            out.append("frames %d" % (f - at))
            at = f
        out += checks.get(f, []) + events.get(f, [])
    with open(OUTPUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote", OUTPUT, "with markers at frames", [(names[m], a) for m, a, _ in windows])


if __name__ == "__main__":
    main()
