#!/usr/bin/env bash
# Times the commands that go through a whole folder list in the main window (offscreen):
# "Set clean options" over 1,000,000 rows, "Refresh list" over 100,000 folders all present
# and half gone ("Yes to All"), "Analyzing selected" over 100,000 folders that are gone.
# Prints one line per command, "<command>: X.XX s", with its goal in the name.
# Usage: list_commands.sh; BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake --build "$build" --target list_commands_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-commands-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
"$build/bench/list_commands_bench" "$work"
