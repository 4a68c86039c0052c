#!/usr/bin/env bash
# "Preview selected" beside "Analyzing selected" of the same folders: 100,000 files in
# 1,000 folders (or FOLDERS and FILES given), offscreen. Prints the walk's ratio
# ("ratio preview/analyze: X.XX", goal at most 1.5), the time until the preview shows its
# rows, a page scroll and a sort.
# Usage: preview_vs_analyze.sh [FOLDERS FILES_PER_FOLDER]; BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake --build "$build" --target preview_vs_analyze_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-preview-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
mkdir "$work/tree"
"$build/bench/preview_vs_analyze_bench" "$work/tree" "$@"
