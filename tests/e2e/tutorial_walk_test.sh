#!/bin/sh
# The tutorial walk (scripts/tutorial_walk.txt, press steps only) on a fresh data folder: the
# attribution event once, and `save --dump` shows the tutorial stored as done.
set -u
pipkeep=$1
script=$2
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
fail() { echo "tutorial walk test failed: $*"; exit 1; }

"$pipkeep" --verbose --headless --play "$script" --data-dir "$top/data" >"$top/out" 2>"$top/err" || fail "the walk stopped: $(cat "$top/out" "$top/err")"
[ "$(grep -c '^attribution event: Tutorial_Complete$' "$top/out" "$top/err" | awk -F: '{s += $2} END {print s}')" -eq 1 ] \
    || fail "Tutorial_Complete was not reported exactly once"
"$pipkeep" save --dump --data-dir "$top/data" >"$top/dump" || fail "save --dump failed"
grep -q '"Tutorial":true' "$top/dump" || fail "the dump shows no stored tutorial: $(cat "$top/dump")"
echo "stored: $(grep -o '"Tutorial":[a-z]*' "$top/dump"), $(grep -o '"GameGold":[0-9]*' "$top/dump")"
echo "tutorial walk test passed"
