#!/usr/bin/env bash
# Runs a Windows program under Debian's Wine in the prefix PREFIX, which is
# made on first use; the emulator `make windows-check` gives CTest. Without
# a program it makes the prefix and starts Wine for a test run: making a
# prefix takes longer than CTest allows a test program to list its tests.
# With --display the program may open windows on the caller's X display (a
# private one: tests/with-display.sh), and the prefix is the program's
# alone: whatever of Wine still runs in it ends with the program.
#   wine-run.sh [--display] PREFIX [PROGRAM.exe [ARG...]]
set -euo pipefail
keep_display=false
if [[ ${1:-} == --display ]]; then
  keep_display=true
  shift
fi
prefix=$(realpath -m "$1")
shift

export WINEPREFIX=$prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would offer to
# download them. No winebrowser: it hands URLs without a handler in the
# prefix to the host's desktop. No menu entries on the host either.
export WINEDLLOVERRIDES="mscoree,mshtml=;winebrowser.exe,winemenubuilder.exe=d"
# Wine names the host's files in the locale's encoding: UTF-8, whatever the
# caller's locale, so that the tests' non-ASCII folders exist on both sides.
# (Windows' ANSI code page stays 1252.)
export LC_ALL=C.UTF-8
# Console programs only, unless asked: no window may open on the desktop it
# runs from.
$keep_display || unset DISPLAY
unset WAYLAND_DISPLAY

wine=/usr/lib/wine/wine64
[[ -x $wine ]] || { echo "wine-run: $wine is missing (tools/install-deps.sh windows)" >&2; exit 2; }

# Tests start in parallel: one of them makes the prefix, the others wait.
mkdir -p "$prefix"
if [[ ! -f $prefix/system.reg ]]; then
  (
    flock 9
    if [[ ! -f $prefix/system.reg ]]; then
      # Without the 32-bit half it complains about syswow64 and fails, yet
      # the 64-bit prefix is complete.
      "$wine" wineboot --init >/dev/null 2>&1 || true
      /usr/lib/wine/wineserver -w
      [[ -f $prefix/system.reg ]] || { echo "wine-run: could not make the prefix $prefix" >&2; exit 2; }
    fi
  ) 9>"$prefix.lock"
fi
if (($# == 0)); then
  # Keep the server and Wine's own services up across a test run: each
  # program then starts at once, and no service it would start keeps its
  # output open after it ends.
  # (An already running server refuses to start again: it serves as well.)
  /usr/lib/wine/wineserver -p30 2>/dev/null || true
  "$wine" cmd.exe /c exit >/dev/null 2>&1 </dev/null || true
  exit 0
fi
if $keep_display; then
  # The prefix's own desktop and services would outlive the program and
  # then lose their display: end them with it (the prefix is the caller's
  # alone).
  status=0
  "$wine" "$@" || status=$?
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  exit "$status"
fi
exec "$wine" "$@"
