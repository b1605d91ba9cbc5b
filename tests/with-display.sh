#!/usr/bin/env bash
# Runs a command on a private Xvfb screen with a window manager, so that
# maximizing, activation and modal windows behave as on a desktop.
#   with-display.sh [--wm NAME] <command> [args...]
# NAME is one of the desktops' own window managers: jwm (the default),
# mutter (GNOME), xfwm4 (Xfce), marco (MATE) or openbox (LXDE, LXQt).
# Without --wm, TAGWISE_DISPLAY_WM names it if set (CTest sets it on the
# cases it runs under each window manager).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wm_name=${TAGWISE_DISPLAY_WM:-jwm}
unset TAGWISE_DISPLAY_WM
if [[ "${1:-}" == --wm ]]; then
    wm_name=${2:-}
    shift 2
fi
case "$wm_name" in
    jwm) wm_command=(jwm -f "$here/jwmrc") ;;
    openbox) wm_command=(openbox --sm-disable) ;;
    # Compositing as the desktops ship it for mutter (always) and marco. Off
    # for xfwm4: on Xvfb its compositor does not start anyway ("another
    # compositing manager is running", where none is).
    marco) wm_command=(marco --sm-disable) ;;
    xfwm4) wm_command=(xfwm4 --sm-client-disable --compositor=off) ;;
    mutter) wm_command=(mutter --x11 --sm-disable) ;;
    *)
        echo "with-display: unknown window manager '$wm_name'" >&2
        exit 2
        ;;
esac

work=$(mktemp -d)
cleanup() {
    [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null
    [[ -n "${bus:-}" ]] && kill "$bus" 2>/dev/null
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to ten seconds for a command to succeed.
wait_until() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# -displayfd picks a free display number itself: safe for parallel tests.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
if ! wait_until test -s "$work/display"; then
    echo "with-display: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# The window manager runs as in a session of its own, leaving no trace: a
# private home, settings in memory, its own session bus (mutter and xfwm4's
# settings need one; without it D-Bus would be autolaunched and outlive the
# test), and no accessibility bus.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
wm_env=(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1)
dbus-daemon --session --nofork --nosyslog --address="unix:path=$work/runtime/bus" \
    --print-address=4 4>"$work/bus" 2>"$work/bus.log" &
bus=$!
if ! wait_until test -s "$work/bus"; then
    echo "with-display: the window manager's session bus did not start" >&2
    cat "$work/bus.log" >&2
    exit 1
fi
env "${wm_env[@]}" DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")" "${wm_command[@]}" >"$work/wm.log" 2>&1 &
wm=$!

# Ready once the root names a check window that names itself (EWMH): a
# window manager sets this when it has taken over the screen.
wm_ready() {
    local id
    id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [[ -n "$id" ]] && xprop -id "$id" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$id"
}
if ! wait_until wm_ready; then
    echo "with-display: $wm_name did not take over the screen" >&2
    cat "$work/wm.log" >&2
    exit 1
fi

# Ready for the test's windows too once a window mapped now gets the focus:
# a desktop's window manager that has just named itself may still be
# taking over, and xfwm4 on a busy machine then left the first window of a
# test without the focus for good. (jwm, which runs most display tests,
# never did, and is spared the probe's quarter of a second.)
if [[ "$wm_name" != jwm ]]; then
    probe_title="with-display probe $$"
    xmessage -title "$probe_title" ready >/dev/null 2>&1 &
    probe=$!
    probe_focused() {
        local id active
        id=$(xwininfo -name "$probe_title" -int 2>/dev/null | sed -n 's/.*Window id: \([0-9]*\).*/\1/p')
        active=$(xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
        [[ -n "$id" && -n "$active" ]] && ((active == id))
    }
    if ! wait_until probe_focused; then
        echo "with-display: $wm_name never gave a new window the focus" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
    kill "$probe" 2>/dev/null
    wait "$probe" 2>/dev/null
fi

# No accessibility bus runs on this private screen; keep GTK from waiting for one.
export NO_AT_BRIDGE=1
export TAGWISE_TEST_WM="$wm_name"
"$@"
