#!/usr/bin/env bash
# Lays out what a user copies into the simulator's folder: the two gauge files (without their
# debugging information), the settings files with their defaults, the sound files, the card
# and inertial-unit folders, and INSTALL.txt (the install text of README.md).
# usage: make-release.sh SOURCE_DIR BUILD_DIR OUT_DIR
set -euo pipefail
source_dir="$1"; build_dir="$2"; out="$3"
strip_tool=i686-w64-mingw32-strip
gauges_src="$source_dir/standalone_host/sim_root/Gauges"

rm -rf "$out"
mkdir -p "$out/Gauges"
for module in Ardex_VolmarX Ardex_Kirsa_N2_V1_02; do
  "$strip_tool" --strip-debug -o "$out/Gauges/$module.gau" "$build_dir/bin/$module.gau"
  "$source_dir/windows/check-dll-exports.sh" i686-w64-mingw32-objdump "$out/Gauges/$module.gau" >/dev/null
done
# The data folders as the simulator folder of the repo has them (placeholders left out).
for folder in Config Gauge.Sound pizma_cfg kirsa_cfg; do
  mkdir -p "$out/Gauges/$folder"
  find "$gauges_src/$folder" -maxdepth 1 -type f ! -name .keep -exec cp {} "$out/Gauges/$folder/" \;
done
# The install text, with Windows line ends for Notepad.
sed -n '/^<!-- install -->$/,/^<!-- \/install -->$/p' "$source_dir/README.md" |
  grep -v -e '^<!-- ' -e '^```' | sed 's/$/\r/' >"$out/INSTALL.txt"
[ -s "$out/INSTALL.txt" ] || { echo "make-release: no install text in README.md" >&2; exit 1; }
(cd "$out" && find . -type f | sort | sed 's|^\./|  |')
