#!/usr/bin/env bash
# The Debian package as a player gets it: built by CPack from a build tree (--build DIR) or
# given (--deb FILE), unpacked with dpkg-deb into a temporary root, its desktop entry and
# AppStream data validated, then the installed program run from there (the main walk, the table
# check, the save dump) under strace, which must show it reading its data from the unpacked
# tree and nothing from the source or build trees. --lintian also runs lintian on the package.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build='' deb='' lint=0
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        --deb) deb=$(realpath "$2"); shift 2 ;;
        --lintian) lint=1; shift ;;
        *) echo "usage: deb_test.sh --build DIR | --deb FILE [--lintian]"; exit 2 ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if [ -n "$build" ]; then
    cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
    deb=$(ls "$work"/pkg/pipkeep_*.deb)
fi
[ -f "$deb" ] || fail "no package (--build DIR or --deb FILE)"
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "Depends lacks the SDL library: $(dpkg-deb -f "$deb" Depends)"

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop=$(ls "$root"/usr/share/applications/*.desktop)
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop" || fail "desktop-file-validate $(basename "$desktop")"
echo "desktop-file-validate $(basename "$desktop"): no complaint"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $(basename "$metainfo")"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 32 48 64 128 256 512; do
    [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}px icon for $icon"
done
[ -s "$root/usr/share/man/man6/pipkeep.6.gz" ] || fail "no man page"
zcat "$root/usr/share/man/man6/pipkeep.6.gz" | grep -q 'headless' || fail "the man page lacks --help's options"

# A player's environment: a home of its own, no override of the game's data folder. (Leak checks
# cannot run under strace; the unit tests hold them.)
game=$root/usr/bin/pipkeep
cp "$source_dir/tests/e2e/scripts/main_walk.txt" "$work/main_walk.txt"
mkdir -p "$work/home"
run() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
        strace -f -qq -e trace=open,openat,openat2,execve -o "$work/trace.$1" "$game" "${@:2}"
}
run version --version >"$work/version" || fail "--version"
grep -qE '^pipkeep [0-9]+\.[0-9]+\.[0-9]+$' "$work/version" || fail "--version printed $(cat "$work/version")"
run play --headless --play "$work/main_walk.txt" --data-dir "$work/data" >"$work/play" 2>&1 || { cat "$work/play"; fail "the main walk"; }
grep -q '^pipkeep play: ' "$work/play" || fail "the main walk did not finish"
run tables check-tables >"$work/tables" 2>&1 || { cat "$work/tables"; fail "check-tables"; }
run dump save --dump --data-dir "$work/data" >"$work/dump" 2>&1 || { cat "$work/dump"; fail "save --dump"; }
grep -q '"Tutorial":' "$work/dump" || fail "save --dump shows no stored progress: $(head -c 300 "$work/dump")"

# Every file the program opened, or tried to: none in the source or build trees, and the tables
# from the unpacked root.
grep -ohE '(open|openat|openat2|execve)\([^"]*"[^"]*"' "$work"/trace.* | sed -E 's/^[^"]*"//; s/"$//' | sort -u >"$work/opened"
outside=$(grep -E "^($source_dir|${build:-/nonexistent})(/|$)" "$work/opened" | grep -vF "$work" || true)
[ -z "$outside" ] || fail "the installed program opened files outside its tree: $outside"
grep -q "^$root/usr/share/pipkeep/tables/Wr1_NormalMonsterStat.csv$" "$work/opened" ||
    fail "the tables were not read from the unpacked root ($(grep -m3 tables "$work/opened" || echo none))"
grep -q "^$root/usr/share/pipkeep/settings/links.json$" "$work/opened" || fail "the settings were not read from the unpacked root"
grep -q "^$root/usr/share/pipkeep/atlas.raw$" "$work/opened" || fail "the painted atlas was not read from the unpacked root"

if [ "$lint" = 1 ]; then
    lintian --fail-on error,warning "$deb" || fail "lintian"
    echo "lintian: no error or warning"
fi
echo "package test passed"
