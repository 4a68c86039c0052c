#!/usr/bin/env bash
# Builds the Debian package from this build tree, checks it with lintian, unpacks it into a
# temporary root and checks the installed tree: its metadata validates, and the unpacked
# program keeps its data out of its own folder. Usage: package_test.sh build-folder version
set -euo pipefail
build=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$tmp/out/kelvane_${version}_amd64.deb
[[ -f $deb ]] || fail "no $deb"
# Debian's own checks, with the hardening of the program among them: no error, no warning.
lintian -I --fail-on error,warning "$deb" >"$tmp/lintian.txt" 2>&1 \
  || { cat "$tmp/lintian.txt"; fail "lintian"; }
! grep -E 'hardening-' "$tmp/lintian.txt" || fail "the program lacks a hardening flag"
# The dependencies come from the binary: what it links, nothing it never loads.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends: $depends"
grep -q 'libqt6charts6' <<<"$depends" || fail "Depends: $depends"
! grep -Eq 'qt6-qpa-plugins|libglx|libopengl' <<<"$depends" || fail "Depends: $depends"
grep -q 'qt6-wayland' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
root=$tmp/root
dpkg-deb -x "$deb" "$root"

id=com.quenstra.Kelvane
for f in bin/kelvane share/kelvane/help/contents.htm share/kelvane/screenshots/main_window.png \
         share/icons/hicolor/scalable/apps/kelvane.svg share/applications/$id.desktop \
         share/icons/hicolor/scalable/apps/kelvane-event-{folder,file,wait}.svg \
         share/mime/packages/kelvane-kvl.xml share/metainfo/$id.metainfo.xml share/man/man1/kelvane.1.gz; do
  [[ -s $root/usr/$f ]] || fail "missing /usr/$f"
done
file "$root/usr/share/kelvane/screenshots/main_window.png" | grep -q 'PNG image' || fail "screenshot is no PNG"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
! grep -n '\.invalid' "$root/usr/share/metainfo/$id.metainfo.xml" || fail "a web address that does not exist"
# The release date is the date of the changelog's newest entry, not of the build.
released=$(zcat "$root/usr/share/doc/kelvane/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -1)
grep -q "date=\"$(date -u -d "$released" +%F)\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "release date is not $released"
# A software centre shows who makes the program and what its release brings: the changelog's
# newest entry.
grep -q '<developer_name>Quenstra</developer_name>' "$root/usr/share/metainfo/$id.metainfo.xml" || fail "no developer"
item=$(zcat "$root/usr/share/doc/kelvane/changelog.gz" | sed -n '3s/^  \* //p')
[[ -n $item ]] && grep -qF "<li>$item" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "no release description"
MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/kelvane.1.gz" >"$tmp/man.txt" 2>"$tmp/man.err"
[[ ! -s $tmp/man.err ]] || { cat "$tmp/man.err"; fail "man page warnings"; }
grep -q -- '-auto=folder' "$tmp/man.txt" || fail "man page renders empty"

# The unpacked program, headless as under cron; arguments: extra NAME=VALUE, then its own.
kelvane=$root/usr/bin/kelvane
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" \
          XDG_CONFIG_HOME="$tmp/config" "$@"; }
mkdir -p "$tmp/home"
status=0
run "$kelvane" -bogus >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
[[ $status -ne 0 ]] || fail "a refused command line ended with status 0"
[[ $(cat "$tmp/err.txt") == "kelvane: Unknown or incorrect parameter in command line." ]] \
  || fail "refusal: $(cat "$tmp/err.txt")"

# A bare list name is a list of the data folder; the log goes there too, never beside the program.
mkdir -p "$tmp/xdg/kelvane"
printf '\0\0\0\0\0\0\0\0' >"$tmp/xdg/kelvane/nightly.kvl"  # an empty folder list
status=0
run "$kelvane" -auto=folder nightly.kvl >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
[[ $status -eq 0 ]] || { cat "$tmp/out.txt" "$tmp/err.txt"; fail "folder event ended with status $status"; }
grep -q 'Start event' "$tmp/xdg/kelvane/kv.log" || fail "no log in XDG_DATA_HOME/kelvane"
grep -q 'Start event' "$tmp/out.txt" || fail "no log block on standard output"
[[ -z $(find "$root" -name kv.log) ]] || fail "kv.log written into the installed tree"
# Full mode of an installed program leaves the launcher and file type to the package.
status=0
run QT_QPA_PLATFORM=offscreen KV_QUIT_WHEN_SHOWN=1 "$kelvane" >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
[[ $status -eq 0 ]] && grep -q 'title=Untitled - Kelvane' "$tmp/out.txt" \
  || { cat "$tmp/out.txt" "$tmp/err.txt"; fail "full mode ended with status $status"; }
[[ ! -e $tmp/xdg/applications && ! -e $tmp/xdg/mime ]] || fail "per-user launcher or file type written"
echo "package test passed: $(basename "$deb")"
