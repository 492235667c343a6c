#!/usr/bin/env bash
# The first-run tutorial in the real window under Xvfb, with real clicks on what each overlay
# points at, on a fresh store: Play -> DICE -> DICE -> the die in slot 9 dragged onto its twin
# in slot 11 -> back on the main screen the ability tile -> LEVEL UP -> OK -> back key -> Quit.
# Then `save --dump` must show the tutorial stored, and the event must have been reported once.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/window_lib.sh"
start_xvfb

PIPKEEP_TRACE_CLICKS=1 SDL_AUDIODRIVER=dummy "$game" --verbose --data-dir "$work/data" --seed 3 --ads fill=0 --quit-after 150 \
    --screenshot "$work/shot.png" >"$work/game.out" 2>"$work/game.log" &
game_pid=$!

cover=2.6  # the loading cover lifts 2 s after each screen starts
sweep=7.5  # one tutorial sweep of the bar takes 6.5 s

wid=$(timeout 90 xdotool search --sync --name '^Pipkeep$' | head -n 1)
xdotool windowsize "$wid" 600 1000
wait_for "screen 1 loaded"
sleep "$cover"
click 0 -560            # overlay 0: Play_Bttn
wait_for "screen 7 loaded"
sleep "$cover"
click -435 -700         # battle overlay 0: CreateDice
sleep "$sweep"
click -435 -700         # battle overlay 0 again: CreateDice
sleep "$sweep"
drag -146 -360 146 -360 # battle overlay 1: the die in slot 9 onto its twin (the last sweep then leaves
                        # for the main screen)
wait_for "screen 1 loaded" 2
sleep "$cover"
click 240 -868          # overlay 1: Ability_Bttn
sleep 1
click 0 -640            # overlay 2: Btn_Ability_Levelup
sleep 3                 # the roulette
click 0 -380            # Ability_Pop_Close_Bttn
sleep 1
xdotool key --window "$wid" Escape
sleep 0.8
click 0 -60             # Quit_Bttn
wait "$game_pid"

for line in "clicked Play_Bttn" "clicked Ability_Bttn" "clicked Btn_Ability_Levelup" \
            "clicked Ability_Pop_Close_Bttn" "clicked Quit_Bttn"; do
    grep -q "^$line\$" "$work/game.log" || { echo "FAIL: no '$line'"; cat "$work/game.log"; exit 1; }
done
[ "$(grep -c '^clicked CreateDice$' "$work/game.log")" -eq 2 ] || { echo "FAIL: DICE was not pressed twice"; cat "$work/game.log"; exit 1; }
[ "$(cat "$work/game.out" "$work/game.log" | grep -c '^attribution event: Tutorial_Complete$')" -eq 1 ] \
    || { echo "FAIL: Tutorial_Complete was not reported once"; cat "$work/game.out" "$work/game.log"; exit 1; }
"$game" save --dump --data-dir "$work/data" >"$work/dump.json"
grep -q '"Tutorial":true' "$work/dump.json" || { echo "FAIL: the tutorial was not stored: $(cat "$work/dump.json")"; exit 1; }
echo "clicked through the tutorial; stored $(grep -o '"Tutorial":[a-z]*' "$work/dump.json")"
echo "tutorial window test passed"
