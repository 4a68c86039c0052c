#!/usr/bin/env bash
# Times "Find" of the File Clean dialog (offscreen) beside the bare drive file search on
# the search benchmark's tree, mask *.tmp over one root, and prints
# "ratio dialog/engine: X.XX" (goal: at most 1.2).
# Usage: file_clean_dialog.sh [--small | FOLDERS FILES]; BUILD names the build folder,
# KV_BENCH_RUNS the runs of each (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
folders=20000
files=200000
if [[ "${1:-}" == "--small" ]]; then
    folders=2000
    files=20000
elif [[ $# -ge 2 ]]; then
    folders=$1
    files=$2
fi
cmake --build "$build" --target search_bench file_clean_dialog_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-clean-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
echo "making a tree of $folders folders and $files files in $work ..."
"$build/bench/search_bench" --make-tree "$work/tree" "$folders" "$files" 7
"$build/bench/file_clean_dialog_bench" "$work/tree" '*.tmp' "${KV_BENCH_RUNS:-5}"
