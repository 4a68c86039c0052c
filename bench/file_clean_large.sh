#!/usr/bin/env bash
# "File Clean" offscreen with a search that finds FOLDERS x FILES files (default 1,000 x 200
# = 200,000): the time from "Stop" to an idle dialog (goal: within 100 ms), the longest
# time the event loop is kept from input during the search, and the paint time of each
# step of a scroll through the found list (smooth: well under 16 ms).
# Usage: file_clean_large.sh [FOLDERS FILES]; BUILD names the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
folders=${1:-1000}
files=${2:-200}
cmake --build "$build" --target file_clean_large_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-clean-large.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/file_clean_large_bench" "$work/tree" "$folders" "$files"
