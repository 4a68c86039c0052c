#!/bin/sh
# Runs a test program on a virtual X display that has a real notification area (trayer),
# so tray icons are embedded as on a desktop.
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
  tray=$!
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill $tray
  exit $status' sh "$@"
