#!/usr/bin/env bash
# Every named screen, drawn at 540x960 and 1080x1920: no text leaves its box or the screen, runs
# onto a button or overlaps another. Then one label made too long on purpose must be caught.
set -u
bin=$1
fail() { echo "layout check test FAILED: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screens=$("$bin" --help | sed -n '/^Screens/,/^Scripts/p' | grep '^  ' | tr -d ',')
[ -n "$screens" ] || fail "no screen names in --help"
# Staged battle moments happen about six seconds in; the hub's by two and a half.
check() {
    local name=$1 frames=200
    case $name in battle*) frames=420 ;; esac
    "$2" --headless --screen "$name" --frames "$frames" --seed 1 --layout-check >"$3/$name.out" 2>/dev/null
    echo $? >"$3/$name.rc"
}
export -f check
printf '%s\n' $screens | xargs -P "${LAYOUT_JOBS:-4}" -I{} bash -c 'check "$@"' _ {} "$bin" "$work"
bad=0
for name in $screens; do
    rc=$(cat "$work/$name.rc")
    if [ "$rc" != 0 ]; then
        grep '^layout ' "$work/$name.out" | grep -v '^layout check:'
        echo "screen $name: exit $rc"
        bad=1
    fi
done
[ $bad = 0 ] || fail "texts that do not fit (above)"
count=$(printf '%s\n' $screens | wc -l)
echo "$count screens fit at 540x960 and 1080x1920"

# A package's contents three times as long: squeezed past readable and onto its Claim button.
out=$("$bin" --headless --screen main-shop --frames 200 --seed 1 --layout-check --lengthen Tx_Contents 2>/dev/null)
rc=$?
echo "$out" | grep '^layout '
[ $rc = 5 ] || fail "a label made too long was not caught (exit $rc)"
echo "$out" | grep -q 'Tx_Contents.*squeezed' || fail "the too-long label is not the one named"
echo "layout check test passed"
