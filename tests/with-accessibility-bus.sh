#!/usr/bin/env bash
# Runs a command on an accessibility bus of its own, as a desktop session has
# one: a private session bus (dbus-run-session) on which the AT-SPI bus
# launcher starts the accessibility bus and its registry. Only the
# screen-reader tests run under it; the other display tests keep GTK off any
# bus (with-display.sh sets NO_AT_BRIDGE).
#   with-accessibility-bus.sh <command> [args...]
set -uo pipefail

if [[ -z "${TAGWISE_OWN_SESSION_BUS:-}" ]]; then
    exec dbus-run-session -- env TAGWISE_OWN_SESSION_BUS=1 "$0" "$@"
fi

unset NO_AT_BRIDGE
# Asking for the bus starts the launcher (D-Bus activation): a missing or
# broken AT-SPI fails here, plainly, instead of as a program that never shows
# up on the bus.
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null; then
    echo "with-accessibility-bus: no accessibility bus (is at-spi2-core installed?)" >&2
    exit 1
fi
"$@"
