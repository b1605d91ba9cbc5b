#!/usr/bin/env bash
# Runs a command on a private Xvfb screen with the jwm window manager, so
# that maximizing, activation and modal windows behave as on a desktop.
#   with-display.sh <command> [args...]
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
cleanup() {
    [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display number itself: safe for parallel tests.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
if [[ ! -s "$work/display" ]]; then
    echo "with-display: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

jwm -f "$here/jwmrc" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

# No accessibility bus runs on this private screen; keep GTK from waiting for one.
export NO_AT_BRIDGE=1
"$@"
