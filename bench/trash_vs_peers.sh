#!/usr/bin/env bash
# Trashes N files (default 10,000) with Kelvane's trash, `gio trash` and trash-put, each on
# its own identical copy, with HOME and XDG_DATA_HOME in a temporary folder: on the home
# trash's file system and on a tmpfs mounted here (as root; else /dev/shm where it is a
# tmpfs), once with distinct names and once with one name in N folders. Prints the
# microseconds a file of each (wall clock, program starts included; in brackets user +
# system CPU time, which other work on the machine disturbs less), then the drive search
# trashing a D-level deep chain (default 5,000, one file a level) on the tmpfs beside a
# flat folder of as many files (time of the search alone). The last line is the highest
# ratio of Kelvane to trash-put over the cases.
# Usage: trash_vs_peers.sh [N] [D]   BUILD names the build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-10000}
depth=${2:-5000}
build=${BUILD:-build}
cmake --build "$build" --target trash_bench >/dev/null
bench="$PWD/$build/bench/trash_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-trash-bench.XXXXXX")
mounted=""
cleanup() {
  [[ -n $mounted ]] && umount "$mounted"
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_DATA_HOME"

volumes=("home:$work/h")
mkdir -p "$work/h" "$work/t"
if mount -t tmpfs tmpfs "$work/t" 2>/dev/null; then
  mounted="$work/t"
  volumes+=("tmpfs:$work/t")
elif [[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs && -w /dev/shm ]]; then
  echo "no tmpfs can be mounted here: /dev/shm is used"
  shm=$(mktemp -d /dev/shm/kv-trash-bench.XXXXXX)
  trap 'cleanup; rm -rf "$shm"' EXIT
  volumes+=("tmpfs:$shm")
else
  echo "no tmpfs here: only the home file system is measured"
fi

source bench/lib.sh
source bench/trash_files.sh
run_ours() { "$bench" <"$1.list"; }
run_gio() { tr '\n' '\0' <"$1.list" | xargs -0 -n 1000 gio trash; }
run_trash_put() { tr '\n' '\0' <"$1.list" | xargs -0 -n 1000 trash-put; }

tools=(ours)
command -v gio >/dev/null && tools+=(gio) || echo "gio trash not installed (libglib2.0-bin): skipped"
command -v trash-put >/dev/null && tools+=(trash_put) || echo "trash-put not installed (trash-cli): skipped"
worst=""
for volume in "${volumes[@]}"; do
  name=${volume%%:*} base=${volume#*:}
  for kind in distinct one; do
    line="$name, $([[ $kind == one ]] && echo "one name" || echo "distinct names"):"
    declare -A us=()
    for tool in "${tools[@]}"; do
      dir="$base/$tool-$kind"
      make_files "$dir" "$kind"
      sync
      read -r s c < <(measure "run_$tool" "$dir") || true
      left=$(find "$dir" -type f | wc -l)
      [[ $left -ne 0 && -n $s ]] && echo "$tool left $left files in $dir" >&2
      us[$tool]=$(per_file "$s")
      line+=" $tool ${us[$tool]} µs/file ($(per_file "${c:-}") cpu),"
      rm -rf "$dir" "$dir.list" "$base/.Trash-$(id -u)" "$XDG_DATA_HOME/Trash"
    done
    echo "${line%,}"
    if [[ -n ${us[trash_put]:-} && ${us[trash_put]} != - && ${us[ours]} != - ]]; then
      worst=$(awk -v o="${us[ours]}" -v t="${us[trash_put]}" -v w="$worst" \
        'BEGIN { r = o / t; print (w == "" || r > w + 0) ? r : w }')
    fi
    unset us
  done
done

# The drive search trashing a deep chain on the tmpfs, beside a flat folder of as many files.
if ((${#volumes[@]} > 1)); then
  base=${volumes[1]#*:}
  python3 - "$base" "$depth" <<'PY'
import os, sys
base, depth = sys.argv[1], int(sys.argv[2])
os.makedirs(base + "/flat")
for i in range(depth):
    open("%s/flat/f%06d" % (base, i), "wb").close()
os.makedirs(base + "/deep")
os.chdir(base + "/deep")
for i in range(depth):
    os.mkdir("d")
    os.chdir("d")
    open("f", "wb").close()
PY
  read -r done_deep us_deep < <("$bench" --walk "$base/deep" 'f*')
  read -r done_flat us_flat < <("$bench" --walk "$base/flat" 'f*')
  echo "tmpfs, drive search into the trash: $depth-level chain $us_deep µs/file ($done_deep trashed)," \
    "flat folder of as many $us_flat µs/file ($done_flat trashed)"
fi
[[ -n $worst ]] && awk -v w="$worst" 'BEGIN { printf "ratio trash/trash-put: %.2f\n", w }'
