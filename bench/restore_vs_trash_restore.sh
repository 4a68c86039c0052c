#!/usr/bin/env bash
# Restores N files (default 10,000) trashed by Kelvane, once through the clean history's
# restore and once, for the same kind of entries on an identical copy, through trash-cli's
# trash-restore (its own restore code in one process, as the command restores one entry a
# start and lists the whole trash each time), with HOME and XDG_DATA_HOME in a temporary
# folder, on the home trash's file system and on a tmpfs (as root). Prints the microseconds a
# file of each (wall clock, program start and the history's or the trash's reading included;
# in brackets user + system CPU time) and the highest ratio over the cases.
# Usage: restore_vs_trash_restore.sh [N]   BUILD names the build folder (default build/;
# relative to the sources or absolute).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-10000}
build=${BUILD:-build}
cmake --build "$build" --target restore_bench >/dev/null
bench=$(realpath "$build/bench/restore_bench")
command -v trash-restore >/dev/null || { echo "trash-restore not installed (trash-cli): nothing to compare"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-restore-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_DATA_HOME"

source bench/lib.sh
source bench/trash_files.sh

restore_ours() { "$bench" --restore "$work/kv-history" "$1"; }
# trash-cli's own interpreter, which finds its modules.
trash_python=$(head -1 "$(command -v trash-restore)" | sed 's/^#! *//')
restore_trash_cli() {
  $trash_python - "$1" <<'PY'
import os, sys
from trashcli.restore import RestoreCmd
cmd = RestoreCmd(stdout=sys.stdout, stderr=sys.stderr, environ=os.environ, exit=sys.exit, input=input)
for entry in cmd.all_trashed_files():
    if entry.original_location.startswith(sys.argv[1] + "/"):
        cmd.restore(entry)
PY
}

# The home trash's file system, and a tmpfs mounted here (as root) whose own trash takes the
# files: no journal to wait for, so the programs' own work shows.
volumes=("home:$work/h")
mkdir -p "$work/h" "$work/t"
if mount -t tmpfs tmpfs "$work/t" 2>/dev/null; then
  trap 'umount "$work/t"; rm -rf "$work"' EXIT
  volumes+=("tmpfs:$work/t")
else
  echo "no tmpfs can be mounted here (not root): only the home file system is measured"
fi

worst=""
for volume in "${volumes[@]}"; do
  name=${volume%%:*} base=${volume#*:}
  declare -A us=() cpu=()
  for tool in ours trash_cli; do
    dir="$base/tree-$tool"
    make_files "$dir" distinct
    id=$("$bench" --trash "$work/kv-history" <"$dir.list")
    sync
    arg=$([[ $tool == ours ]] && echo "$id" || echo "$dir")
    read -r s c < <(measure "restore_$tool" "$arg") || true
    back=$(find "$dir" -type f | wc -l)
    [[ $back -ne $n ]] && echo "$tool restored $back of $n files" >&2
    us[$tool]=$(per_file "$s")
    cpu[$tool]=$(per_file "${c:-}")
    rm -rf "$dir" "$dir.list" "$XDG_DATA_HOME/Trash" "$base/.Trash-$(id -u)"
  done
  echo "$name, $n files: restore ${us[ours]} µs/file (${cpu[ours]} cpu), trash-restore ${us[trash_cli]} µs/file" \
       "(${cpu[trash_cli]} cpu) (load $(cut -d' ' -f1 /proc/loadavg))"
  if [[ ${us[ours]} != - && ${us[trash_cli]} != - ]]; then
    worst=$(awk -v o="${us[ours]}" -v t="${us[trash_cli]}" -v w="$worst" \
      'BEGIN { r = o / t; print (w == "" || r > w + 0) ? r : w }')
  fi
  unset us cpu
done
[[ -n $worst ]] && awk -v w="$worst" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
  'BEGIN { printf "ratio restore/trash-restore: %.2f (load %s)\n", w, l }'
