#!/usr/bin/env bash
# The translations cover every window text of the sources: lupdate finds no text the .ts
# files lack, and every message is translated. Usage: translations_test.sh source-folder lupdate lrelease
set -euo pipefail
src=$1 lupdate=$2 lrelease=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mapfile -t sources < <(find "$src/src" -name '*.cpp' -o -name '*.h' | sort)
for ts in "$src"/translations/*.ts; do
  cp "$ts" "$tmp/check.ts"
  "$lupdate" -no-obsolete -locations none -I "$src/src" "${sources[@]}" -ts "$tmp/check.ts" >"$tmp/lupdate.txt" 2>&1
  grep -q '(0 new and' "$tmp/lupdate.txt" && cmp -s "$ts" "$tmp/check.ts" \
    || { cat "$tmp/lupdate.txt"; echo "FAIL: $(basename "$ts") is not up to date: cmake --build --preset quick --target update_translations" >&2; exit 1; }
  "$lrelease" "$ts" -qm "$tmp/check.qm" >"$tmp/lrelease.txt" 2>&1
  grep -q ' 0 unfinished' "$tmp/lrelease.txt" || { cat "$tmp/lrelease.txt"; echo "FAIL: $(basename "$ts") has untranslated texts" >&2; exit 1; }
done
echo "translations test passed"
