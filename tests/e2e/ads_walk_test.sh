#!/usr/bin/env bash
# The ad scripts on fresh data folders, checked in the stored save: a watched video pays 20
# diamonds once; a video closed early and a network with nothing to show pay nothing.
set -euo pipefail
game=$1
scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

diamonds() {  # diamonds stored after a script, 30 when none were ever stored
    local name=$1
    "$game" --headless --play "$scripts/$name.txt" --data-dir "$work/$name" >"$work/$name.out" 2>"$work/$name.log" \
        || { echo "$name failed:"; cat "$work/$name.out" "$work/$name.log"; exit 1; }
    "$game" save --dump --data-dir "$work/$name" | python3 -c 'import json,sys; print(json.load(sys.stdin).get("GameDia", 30))'
}

[ "$(diamonds ads_diamonds)" = 50 ] || { echo "a watched video did not store 20 more diamonds"; exit 1; }
[ "$(diamonds ads_closed_early)" = 30 ] || { echo "a video closed early paid"; exit 1; }
[ "$(diamonds ads_no_fill)" = 30 ] || { echo "no video, yet something was paid"; exit 1; }
echo "ads walk test passed"
