#!/usr/bin/env bash
# Checks a Windows gauge module: it exports exactly ImportTable and Linkage, and it imports
# only libraries every Windows system has (the C++ runtime is linked in).
# usage: check-dll-exports.sh OBJDUMP MODULE.dll
set -euo pipefail
objdump="$1"; module="$2"
dump=$("$objdump" -p "$module")
exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^[[:space:]]*\[ *[0-9]+\]/ {print $NF}' | sort | tr '\n' ' ')
if [ "$exports" != "ImportTable Linkage " ]; then
  echo "$module exports: $exports(expected only ImportTable and Linkage)" >&2
  exit 1
fi
# Windows' own libraries, DirectX's input and sound among them (names in lower case).
system_libraries=" kernel32.dll user32.dll shell32.dll advapi32.dll msvcrt.dll dinput8.dll dsound.dll "
for library in $(printf '%s\n' "$dump" | awk '/DLL Name:/ {print tolower($3)}'); do
  case "$system_libraries" in
    *" $library "*) ;;
    *) echo "$module needs $library beside it" >&2; exit 1 ;;
  esac
done
echo "$module: exports ImportTable and Linkage; imports only system libraries"
