#!/usr/bin/env bash
# Writes a folder list of N records (default 1,000,000), then loads it into the document
# and shows the first rows in the main window offscreen; prints the times and the peak
# memory (the program's own count and /usr/bin/time's when present).
# Goals: under 1 s and under 200 MiB. Usage: list_load.sh [N]; BUILD names the build folder.
# Runs twice: full records (comment, last result, exclude list) and lean ones (a path only).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000000}
build=${BUILD:-build}
cmake --build "$build" --target list_load_bench >/dev/null
bench="$build/bench/list_load_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-list-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen

for kind in full lean; do
  "$bench" write "$n" "$work/big.kvl" "$kind"
  echo "== $kind records; list file: $(du -h "$work/big.kvl" | cut -f1) for $n records"
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "whole process: %e s, maximum resident set size %M KiB" "$bench" load "$work/big.kvl"
  else
    "$bench" load "$work/big.kvl"
  fi
done
