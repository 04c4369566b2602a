#!/usr/bin/env bash
# Checks that a gauge module exports exactly the records the host finds by name (the
# sanitizer builds add their own __odr_asan markers beside them, which are not ours).
# usage: check-exports.sh MODULE.so (a Windows module: MODULE.dll)
set -euo pipefail
case "$1" in
  *.dll|*.gau) exec "$(dirname "$0")/../windows/check-dll-exports.sh" i686-w64-mingw32-objdump "$1" ;;
esac
names=$(nm -D --defined-only "$1" | awk '{print $3}' | grep -v "^__odr_asan" | sort | tr '\n' ' ')
if [ "$names" != "ImportTable Linkage " ]; then
  echo "$1 exports: $names(expected only ImportTable and Linkage)" >&2
  exit 1
fi
