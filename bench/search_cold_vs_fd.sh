#!/bin/bash
# Times the drive file search against fd (fdfind, two threads) on one generated tree with a
# cold cache: the caches are dropped before every timed run of either program, which only
# root may do (and not in every container); elsewhere the script says so and skips.
#
#   bench/search_cold_vs_fd.sh [--small | FOLDERS FILES]
#
# Environment: KV_SEARCH_BENCH  the search_bench program (default: build/bench/search_bench)
#              KV_BENCH_DIR     where the tree goes (default: $TMPDIR or /tmp); it must lie on
#                               a disk, not in memory (tmpfs)
#              KV_BENCH_SIZE    "small" for the small tree (as --small)
#              KV_BENCH_RUNS    runs of each program (default 5)
# Dropping the caches slows everything else running on the machine for a while.
set -euo pipefail

source "$(dirname "$0")/search_tree_args.sh"
command -v fdfind >/dev/null || { echo "fdfind not found (Debian package fd-find)" >&2; exit 1; }
if ! { sync && echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; then
    echo "the caches cannot be dropped here (root only): cold search run skipped"
    exit 0
fi

make_work kv-bench-XXXXXX
if [[ $(stat -f -c %T "$work") == tmpfs ]]; then
    echo "$work lies in memory (tmpfs), where no cache can be dropped: cold search run skipped"
    exit 0
fi
tree=$work/tree
echo "making a tree of $folders folders and $files files in $work ..."
"$bench" --make-tree "$tree" "$folders" "$files" 7

# The same files: regular files (the tree has no links) named *.tmp, hidden ones too, no
# ignore files heeded.
fd_search() { fdfind -j2 --no-ignore --hidden -t f -g '*.tmp' "$tree"; }
ours_found=$("$bench" "$tree" '*.tmp' | awk '{print $6}')
fd_found=$(fd_search | wc -l)
echo "files found: search $ours_found, fd $fd_found"
[[ "$ours_found" == "$fd_found" ]] || echo "warning: the two programs found different counts" >&2

drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches; }

ours=()
theirs=()
for ((i = 0; i < runs; i++)); do
    drop_caches
    t0=$(now); "$bench" "$tree" '*.tmp' >/dev/null; t1=$(now)
    ours+=($((t1 - t0)))
    drop_caches
    t0=$(now); fd_search >/dev/null; t1=$(now)
    theirs+=($((t1 - t0)))
done
cold_ours=$(median_ms "${ours[@]}")
cold_fd=$(median_ms "${theirs[@]}")
echo "cold search: ours ${cold_ours} ms, fd -j2 ${cold_fd} ms (median of $runs)"
echo "runs (ns): ours ${ours[*]}; fd ${theirs[*]}"
awk -v so="$cold_ours" -v sf="$cold_fd" 'BEGIN {printf "ratio cold search/fd: %.2f\n", so / sf}'
