#!/usr/bin/env bash
# The warm drive search (counting '*.tmp', as search_vs_find.sh) beside the floor of any
# walk: floor_walk, one thread that only reads folders (getdents64 relative to open
# folders, d_type only, no stat). The two take turns going first; medians of R rounds.
# Usage: search_vs_floor.sh [FILES] [R]   (default 100000 files in FILES/10 folders, 7 rounds)
# BUILD names the build folder (default build/); KV_BENCH_DIR where the tree goes.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-100000}
rounds=${2:-7}
build=${BUILD:-build}
cmake --build "$build" --target search_bench floor_walk >/dev/null
source bench/lib.sh
make_work kv-floor-bench.XXXXXX
"$build/bench/search_bench" --make-tree "$work/tree" $((files / 10)) "$files" 7
search=("$build/bench/search_bench" "$work/tree" '*.tmp')
floor=("$build/bench/floor_walk" "$work/tree")
echo "search: $("${search[@]}")"
echo "floor:  $("${floor[@]}")"

run_ours() { "${search[@]}"; }
run_theirs() { "${floor[@]}"; }
ours=() theirs=()
for ((r = 0; r < rounds; r++)); do
  race "$r"
done
so=$(median "${ours[@]}") sf=$(median "${theirs[@]}")
awk -v a="$so" -v b="$sf" -v l="$(cut -d' ' -f1-3 /proc/loadavg)" \
  'BEGIN { printf "search %.1f ms, floor %.1f ms (medians; load %s)\nratio search/floor: %.2f\n", a / 1e6, b / 1e6, l, a / b }'
