#!/usr/bin/env bash
# Restores N files (default 10,000) trashed by Kelvane, once through the clean history's
# restore and once, for the same kind of entries on an identical copy, through trash-cli's
# trash-restore (its own restore code in one process, as the command restores one entry a
# start and lists the whole trash each time), with HOME and XDG_DATA_HOME in a temporary
# folder. Prints the microseconds a file of each (wall clock, program start and the
# history's or the trash's reading included; in brackets user + system CPU time) and the
# ratio.
# Usage: restore_vs_trash_restore.sh [N]   BUILD names the build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-10000}
build=${BUILD:-build}
cmake --build "$build" --target restore_bench >/dev/null
bench="$PWD/$build/bench/restore_bench"
command -v trash-restore >/dev/null || { echo "trash-restore not installed (trash-cli): nothing to compare"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-restore-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_DATA_HOME"

source bench/trash_files.sh

restore_ours() { "$bench" --restore "$work/kv-history" "$1"; }
restore_trash_cli() {
  python3 - "$1" <<'PY'
import os, sys
from trashcli.restore import RestoreCmd
cmd = RestoreCmd(stdout=sys.stdout, stderr=sys.stderr, environ=os.environ, exit=sys.exit, input=input)
for entry in cmd.all_trashed_files():
    if entry.original_location.startswith(sys.argv[1] + "/"):
        cmd.restore(entry)
PY
}

declare -A us cpu
for tool in ours trash_cli; do
  dir="$work/tree-$tool"
  make_files "$dir" distinct
  id=$("$bench" --trash "$work/kv-history" <"$dir.list")
  sync
  arg=$([[ $tool == ours ]] && echo "$id" || echo "$dir")
  read -r s c < <(seconds "restore_$tool" "$arg") || true
  back=$(find "$dir" -type f | wc -l)
  [[ $back -ne $n ]] && echo "$tool restored $back of $n files" >&2
  us[$tool]=$(per_file "$s")
  cpu[$tool]=$(per_file "${c:-}")
  rm -rf "$dir" "$dir.list" "$XDG_DATA_HOME/Trash"
done
echo "home, $n files: restore ${us[ours]} µs/file (${cpu[ours]} cpu), trash-restore ${us[trash_cli]} µs/file (${cpu[trash_cli]} cpu)"
[[ ${us[ours]} != - && ${us[trash_cli]} != - ]] &&
  awk -v o="${us[ours]}" -v t="${us[trash_cli]}" 'BEGIN { printf "ratio restore/trash-restore: %.2f\n", o / t }'
