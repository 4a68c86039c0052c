# Sourced by the search benchmarks: the tree's size from the arguments, the search_bench
# program, and the timing helpers they share.
here=$(cd "$(dirname "$0")" && pwd)
bench=${KV_SEARCH_BENCH:-$here/../build/bench/search_bench}
runs=${KV_BENCH_RUNS:-5}
folders=20000
files=200000
if [[ "${1:-}" == "--small" || "${KV_BENCH_SIZE:-}" == "small" ]]; then
    folders=2000
    files=20000
elif [[ $# -ge 2 ]]; then
    folders=$1
    files=$2
fi
[[ -x "$bench" ]] || { echo "search_bench not found at $bench (set KV_SEARCH_BENCH)" >&2; exit 1; }

now() { date +%s%N; }
# Median of the numbers given, in milliseconds with two decimals.
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.2f", m/1e6}'; }
