#!/usr/bin/env bash
# Starts the program from the current directory, or says in one line why it cannot.
set -euo pipefail
program=$1

display_reachable() {
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        [ -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/${WAYLAND_DISPLAY}" ] && return 0
    fi
    [ -n "${DISPLAY:-}" ] || return 1
    case "$DISPLAY" in
        :*) number=${DISPLAY#:}; number=${number%%.*}; [ -S "/tmp/.X11-unix/X${number}" ] ;;
        *) return 0 ;; # a remote display; let the toolkit try it
    esac
}

if [ -n "${QT_QPA_PLATFORM:-}" ] || display_reachable; then
    exec "$program"
fi
echo "obolmeter: no display reachable (DISPLAY/WAYLAND_DISPLAY unset or not answering); start it on a desktop session." >&2
exit 1
