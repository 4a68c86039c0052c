#!/usr/bin/env bash
# The built program under a Wayland compositor (weston's headless backend): File Clean and
# the main window show, and an unattended event without a notification area runs without
# an icon as on X11, while -wait, which needs one, is refused. Usage: wayland_e2e.sh program
set -euo pipefail
program=$1
tmp=$(mktemp -d)
weston=
trap '[[ -n $weston ]] && kill "$weston" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A desktop of its own: no X display, no session bus (so no notification area either).
unset DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data HOME=$tmp/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
weston --backend=headless-backend.so --socket=kv-wayland --idle-time=0 --width=1280 --height=900 \
  >"$tmp/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/kv-wayland ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/kv-wayland ]] || { cat "$tmp/weston.log"; fail "weston did not start"; }
export WAYLAND_DISPLAY=kv-wayland

# -short opens File Clean, whose "Continue with KV full mode" goes on into the main window
# (the program's test hook reports both and quits). The Wayland plugin alone: no fallback.
status=0
QT_QPA_PLATFORM=wayland KV_QUIT_WHEN_SHOWN=1 "$program" -short >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
[[ $status -eq 0 && $(cat "$tmp/out.txt") == $'dialog=File Clean\ntitle=Untitled - Kelvane\n'* ]] \
  || { cat "$tmp/out.txt" "$tmp/err.txt"; fail "windows under Wayland (status $status)"; }
# The program ends without taking Qt's Wayland plugin down (its teardown can hang), but only
# after its own settings are written: the main window's place is kept.
grep -q '^Geometry=' "$XDG_CONFIG_HOME"/*/*.conf || fail "the window's settings were not written"

# An unattended event chooses the Wayland plugin itself and, without a notification area,
# runs without an icon: its block on standard output, the file gone.
mkdir -p "$tmp/tree"
printf 'x' >"$tmp/tree/a.tmp"
printf 'y' >"$tmp/tree/b.txt"
status=0
"$program" -auto=file -drive="$tmp/tree" '*.tmp' >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
[[ $status -eq 0 ]] || { cat "$tmp/out.txt" "$tmp/err.txt"; fail "event ended with status $status"; }
grep -q $'^Deleted:\t1 file(s), 1 bytes' "$tmp/out.txt" || { cat "$tmp/out.txt"; fail "no block on standard output"; }
[[ ! -e $tmp/tree/a.tmp && -e $tmp/tree/b.txt ]] || fail "the event took the wrong files"

# -wait needs the notification area: refused with its reason, on standard error and in a
# box on the screen (answered by the test hook), nothing run.
printf 'x' >"$tmp/tree/a.tmp"
status=0
KV_QUIT_WHEN_SHOWN=1 "$program" -wait -auto=file -drive="$tmp/tree" '*.tmp' >"$tmp/out.txt" 2>"$tmp/err.txt" \
  || status=$?
[[ $status -eq 2 ]] && grep -q 'there is none here' "$tmp/err.txt" || { cat "$tmp/err.txt"; fail "-wait (status $status)"; }
grep -q '^box=-wait waits for a start from the notification area' "$tmp/out.txt" \
  || { cat "$tmp/out.txt"; fail "-wait showed no box"; }
[[ -e $tmp/tree/a.tmp ]] || fail "-wait ran the event"
kill -0 "$weston" 2>/dev/null || { cat "$tmp/weston.log"; fail "weston ended"; }
echo "wayland test passed"
