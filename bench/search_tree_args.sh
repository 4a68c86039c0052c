# Sourced by the search benchmarks: the tree's size from the arguments, the search_bench
# program, and the timing helpers of lib.sh.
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
source "$here/lib.sh"
