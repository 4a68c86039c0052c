#!/bin/bash
# Times the drive file search against GNU find on one generated tree: listing the *.tmp
# files, then deleting them (each deleting run on a fresh copy of the tree).
#
#   bench/search_vs_find.sh [--small | FOLDERS FILES]
#
# Environment: KV_SEARCH_BENCH  the search_bench program (default: build/bench/search_bench)
#              KV_BENCH_DIR     where the trees go (default: $TMPDIR or /tmp)
#              KV_BENCH_SIZE    "small" for the small tree (as --small)
#              KV_BENCH_RUNS    runs of each program per measurement (default 5)
# Both programs run warm, taking turns; search_cold_vs_fd.sh times a cold cache.
set -euo pipefail

source "$(dirname "$0")/search_tree_args.sh"

make_work kv-bench-XXXXXX
tree=$work/tree
echo "making a tree of $folders folders and $files files in $work ..."
"$bench" --make-tree "$tree" "$folders" "$files" 7


ours_found=$("$bench" "$tree" '*.tmp' | awk '{print $6}')
find_found=$(find "$tree" -name '*.tmp' | wc -l)
echo "files found: search $ours_found, find $find_found"
[[ "$ours_found" == "$find_found" ]] || echo "warning: the two programs found different counts" >&2

# Warm both.
"$bench" "$tree" '*.tmp' >/dev/null
find "$tree" -name '*.tmp' >/dev/null

ours=()
theirs=()
for ((i = 0; i < runs; i++)); do
    t0=$(now); "$bench" "$tree" '*.tmp' >/dev/null; t1=$(now)
    ours+=($((t1 - t0)))
    t0=$(now); find "$tree" -name '*.tmp' >/dev/null; t1=$(now)
    theirs+=($((t1 - t0)))
done
search_ours=$(median_ms "${ours[@]}")
search_find=$(median_ms "${theirs[@]}")
echo "search: ours ${search_ours} ms, find ${search_find} ms (median of $runs)"

ours=()
theirs=()
for ((i = 0; i < runs; i++)); do
    rm -rf "$work/copy"; cp -a "$tree" "$work/copy"
    find "$work/copy" -name '*.nothing' >/dev/null # the copy as warm as the tree
    t0=$(now); "$bench" --delete "$work/copy" '*.tmp' >/dev/null; t1=$(now)
    ours+=($((t1 - t0)))
    [[ -z $(find "$work/copy" -name '*.tmp' -print -quit) ]] || echo "warning: search left *.tmp files" >&2
    rm -rf "$work/copy"; cp -a "$tree" "$work/copy"
    find "$work/copy" -name '*.nothing' >/dev/null
    t0=$(now); find "$work/copy" -name '*.tmp' -delete; t1=$(now)
    theirs+=($((t1 - t0)))
done
rm -rf "$work/copy"
delete_ours=$(median_ms "${ours[@]}")
delete_find=$(median_ms "${theirs[@]}")
echo "delete: ours ${delete_ours} ms, find ${delete_find} ms (median of $runs)"

awk -v so="$search_ours" -v sf="$search_find" -v dO="$delete_ours" -v df="$delete_find" \
    'BEGIN {printf "ratio search/find: %.2f  delete/find: %.2f\n", so / sf, dO / df}'
