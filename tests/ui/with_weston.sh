#!/usr/bin/env bash
# Runs a test program under a Wayland compositor of its own (weston's headless backend) with
# Qt's Wayland plugin alone; fails when the compositor did not outlive the program.
set -uo pipefail
tmp=$(mktemp -d)
weston=
trap '[[ -n $weston ]] && kill "$weston" 2>/dev/null; rm -rf "$tmp"' EXIT
unset DISPLAY
export XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=wayland
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=kv-wayland --idle-time=0 --width=1280 --height=900 \
  >"$tmp/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/kv-wayland ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/kv-wayland ]] || { cat "$tmp/weston.log"; echo "FAIL: weston did not start" >&2; exit 1; }
export WAYLAND_DISPLAY=kv-wayland
"$@"
status=$?
kill -0 "$weston" 2>/dev/null || { cat "$tmp/weston.log"; echo "FAIL: weston ended" >&2; exit 1; }
exit $status
