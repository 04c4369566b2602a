#!/usr/bin/env python3
"""Makes the cockpit's warning sounds, the project's own, as 16-bit mono PCM WAV files at
22050 Hz (the files are committed, so a build needs neither this script nor a synthesiser).

  tools/make_sounds.py OUT_FOLDER

Tones are computed from first principles; every file is a whole number of its keying cycles,
so it loops without a click. The two loudspeaker announcements are spoken by espeak-ng
(Debian package espeak-ng, Russian voice) and levelled with sox (package sox); without them
those two files are left as they are.

- omi_1.wav: outer marker, 400 Hz, continuous dashes at two per second;
- omi_2.wav: middle marker, 1300 Hz, alternating dots and dashes;
- omi_3.wav: inner marker, 3000 Hz, continuous dots at six per second;
- telefony.wav: the radio altimeter's headphone tone, 1000 Hz beeps;
- zvonok.wav: a bell (inharmonic partials with exponential decay), two strokes a second;
- sirena.wav, sirena_pr.wav: a siren sweeping up and down between 600 and 1200 Hz;
- sirena_ssos.wav: the SSOS siren, a fast warble between 800 and 1600 Hz;
- dinamik.wav, dinamik_pr.wav: the SAU failure and disconnect announcements.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
PEAK = 0.6 * 32767
RAMP_S = 0.004  # rise and fall of each keyed element, so keying does not click


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * PEAK)) for s in samples))


def keyed(freq_hz, pattern):
    """A tone keyed by (on_s, off_s) pairs; each element starts at phase 0 and is ramped."""
    out = []
    for on_s, off_s in pattern:
        n_on = int(round(on_s * RATE))
        ramp = int(RAMP_S * RATE)
        for i in range(n_on):
            env = min(1.0, i / ramp, (n_on - 1 - i) / ramp)
            out.append(env * math.sin(2 * math.pi * freq_hz * i / RATE))
        out.extend([0.0] * int(round(off_s * RATE)))
    return out


def bell(strokes, period_s):
    partials = [(1.0, 1.0), (2.76, 0.6), (5.40, 0.35), (8.93, 0.2)]  # ratio, level of a struck bar
    base_hz = 880.0
    n = int(period_s * RATE)
    one = []
    for i in range(n):
        t = i / RATE
        one.append(sum(level * math.exp(-t * (4 + 3 * ratio)) * math.sin(2 * math.pi * base_hz * ratio * t)
                       for ratio, level in partials) / 2.2)
    return one * strokes


def sweep(low_hz, high_hz, cycle_s, cycles):
    out, phase = [], 0.0
    n = int(cycle_s * RATE)
    for _ in range(cycles):
        for i in range(n):
            x = i / n
            f = low_hz + (high_hz - low_hz) * (1 - abs(2 * x - 1))  # up, then down
            phase += 2 * math.pi * f / RATE
            out.append(math.sin(phase))
    return out


def speak(text, path):
    if shutil.which("espeak-ng") is None or shutil.which("sox") is None:
        print(f"espeak-ng or sox missing: {os.path.basename(path)} left as it is", file=sys.stderr)
        return
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "speech.wav")
        subprocess.run(["espeak-ng", "-v", "ru", "-s", "150", "-w", raw, text], check=True)
        subprocess.run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", path, "norm", "-3", "pad", "0", "0.3"],
                       check=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    dash, dot, gap = 0.375, 0.125, 0.125
    write(os.path.join(out, "omi_1.wav"), keyed(400, [(dash, gap)] * 4))
    write(os.path.join(out, "omi_2.wav"), keyed(1300, [(dot, gap), (dash, gap)] * 2))
    write(os.path.join(out, "omi_3.wav"), keyed(3000, [(1 / 12, 1 / 12)] * 6))
    write(os.path.join(out, "telefony.wav"), keyed(1000, [(0.25, 0.25)] * 2))
    write(os.path.join(out, "zvonok.wav"), bell(2, 0.5))
    siren = sweep(600, 1200, 1.0, 2)
    write(os.path.join(out, "sirena.wav"), siren)
    write(os.path.join(out, "sirena_pr.wav"), siren)
    write(os.path.join(out, "sirena_ssos.wav"), sweep(800, 1600, 0.25, 4))
    speak("Отказ САУ. Отказ САУ.", os.path.join(out, "dinamik.wav"))
    speak("САУ отключена.", os.path.join(out, "dinamik_pr.wav"))


if __name__ == "__main__":
    main()
