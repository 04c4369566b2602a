#!/usr/bin/env bash
# Runs the Windows build's tests under Wine in a prefix of the build's own.
#   wine-test.sh prefix PREFIX_DIR           make the prefix (once, before the runs)
#   wine-test.sh run PREFIX_DIR RUN_DIR [--client-library DIR] -- PROGRAM ARGS...
#                                            run PROGRAM with RUN_DIR/Documents as the user's
#                                            documents folder and DIR on the library path
# The prefix's home is a folder of the build, so nothing is written into the user's home.
set -euo pipefail
mode="$1"; prefix="$2"; shift 2
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no runtime installers while the prefix is made
export HOME="$prefix.home"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
# Sound goes to ALSA's null device: DirectSound works and nothing is heard.
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

case "$mode" in
  prefix)
    if [ ! -f "$prefix/system.reg" ]; then
      rm -rf "$prefix"
      wineboot --init >/dev/null 2>&1
      # No display: windows are made by the null graphics driver.
      wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
      wineserver --wait
    fi
    [ -f "$prefix/system.reg" ] || { echo "wine-test: could not make the prefix $prefix" >&2; exit 1; }
    # One server for the runs that follow (it leaves a minute after the last of them); a
    # server left by an earlier run of the tests is replaced.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -p60 </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1  # the helper processes start here, detached
    ;;
  run)
    run_dir="$1"; shift
    library=""
    if [ "${1:-}" = "--client-library" ]; then library="$2"; shift 2; fi
    [ "${1:-}" = "--" ] && shift
    # The shell's documents folder of the prefix is a link, pointed at this run's folder
    # (the Wine tests run one at a time).
    user_dir=$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public | head -n 1)
    [ -n "$user_dir" ] || { echo "wine-test: no user folder in $prefix" >&2; exit 1; }
    rm -rf "$run_dir/Documents" && mkdir -p "$run_dir/Documents"
    rm -rf "$user_dir/Documents" && ln -s "$run_dir/Documents" "$user_dir/Documents"
    [ -n "$library" ] && export WINEPATH="$(windows_path "$library")"
    # Wine's helper processes outlive the program and would hold the caller's output open, so
    # the program writes into a file that is shown when it ends.
    output="$run_dir/wine-output.txt"
    status=0
    wine "$@" </dev/null >"$output" 2>&1 || status=$?
    cat "$output"
    exit "$status"
    ;;
  *)
    echo "usage: wine-test.sh prefix DIR | run DIR RUN_DIR [--client-library DIR] -- PROGRAM ARGS..." >&2
    exit 2
    ;;
esac
