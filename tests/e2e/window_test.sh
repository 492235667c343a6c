#!/usr/bin/env bash
# Windowed end-to-end check under Xvfb, with real clicks on a fresh store: start-up -> main
# screen -> Play (the tutorial battle) -> Skip -> main screen -> world map -> world 1 -> Play ->
# battle of world 1 -> pause -> home -> main screen -> back key -> Quit. It checks that every
# click reached its button, every screen opened and the final picture is not blank; then it
# replays the session's recording headless and checks that it ends on the same screen with the
# same save.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/window_lib.sh"
start_xvfb

PIPKEEP_TRACE_CLICKS=1 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --seed 3 --ads fill=0 --quit-after 90 \
    --screenshot "$work/shot.png" --record "$work/session.txt" >"$work/game.out" 2>"$work/game.log" &
game_pid=$!

cover=2.6  # the loading cover lifts 2 s after each screen starts

wid=$(timeout 90 xdotool search --sync --name '^Pipkeep$' | head -n 1)
# The window opens while the atlas is still being painted: click only once the main screen is up.
for _ in $(seq 600); do grep -q "screen 1 loaded" "$work/game.log" && break; sleep 0.1; done
xdotool windowsize "$wid" 600 1000
wait_for "screen 1 loaded"
sleep "$cover"
click 0 -560            # Play_Bttn: a fresh store plays the tutorial battle
wait_for "screen 7 loaded"
sleep "$cover"
click 420 780           # Tutorial_Skip
wait_for "screen 1 loaded" 2
sleep "$cover"
click 0 250             # WorldMap_Bttn
sleep 0.8
click -215 260          # World_1_Bttn
sleep 0.8
click 0 -560            # Play_Bttn
wait_for "screen 2 loaded"
sleep "$cover"
click 460 910           # Pause_Bttn
sleep 0.8
click 0 -160            # Pause_Home_Bttn
wait_for "screen 1 loaded" 3
sleep "$cover"
xdotool key --window "$wid" Escape   # the back key: the quit pop-up
sleep 0.8
click 0 -60             # Quit_Bttn
wait "$game_pid"

for line in "clicked Play_Bttn" "screen 7 loaded" "clicked Tutorial_Skip" "clicked WorldMap_Bttn" "clicked World_1_Bttn" \
            "screen 2 loaded" "clicked Pause_Bttn" "clicked Pause_Home_Bttn" "clicked Quit_Bttn"; do
    grep -q "^$line\$" "$work/game.log" || { echo "FAIL: no '$line'"; cat "$work/game.log"; exit 1; }
done
[ "$(grep -c '^screen 1 loaded$' "$work/game.log")" -eq 3 ] || { echo "FAIL: the main screen did not open three times"; cat "$work/game.log"; exit 1; }
python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, idat, w, h = 8, b'', 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR': w, h = struct.unpack('>II', body[:8])
    if kind == b'IDAT': idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
colours = set(raw[i:i + 3] for i in range(1, len(raw), 4 * 7))
print(f'screenshot {w}x{h}, {len(colours)} sampled colours')
if (w, h) != (600, 1000): sys.exit(f'FAIL: the window was not resized ({w}x{h})')
if len(colours) < 50: sys.exit('FAIL: the picture is blank')
PY
# The recording repeats the session exactly: same screens, same final save.
PIPKEEP_TRACE_CLICKS=1 "$game" --headless --play "$work/session.txt" --data-dir "$work/replay" >"$work/replay.out" 2>"$work/replay.log" \
    || { echo "FAIL: the recording did not replay"; cat "$work/replay.out" "$work/replay.log"; exit 1; }
grep "^clicked\|^screen" "$work/game.log" >"$work/window.trace"
grep "^clicked\|^screen" "$work/replay.log" >"$work/replay.trace"
diff "$work/window.trace" "$work/replay.trace" || { echo "FAIL: the replay pressed or loaded otherwise"; exit 1; }
window_end=$(sed -n 's/^pipkeep window: seed=[0-9]* //p' "$work/game.out")
# The session ends with Quit, and so does its replay.
replay_end=$(sed -n 's/^pipkeep play: steps=[0-9]* seed=[0-9]* quit at line [0-9]* //p' "$work/replay.out")
[ -n "$window_end" ] && [ "$window_end" = "$replay_end" ] || { echo "FAIL: the window ended at '$window_end', the replay at '$replay_end'"; exit 1; }
# The window's own size and place are kept only by the window.
without_window() { python3 -c 'import json, sys; d = json.load(sys.stdin); print(json.dumps({k: v for k, v in d.items() if not k.startswith("Window_")}, sort_keys=True))'; }
"$game" save --dump --data-dir "$work/data" | without_window >"$work/window.json"
grep -q '"Window_Width": *600' <("$game" save --dump --data-dir "$work/data") || { echo "FAIL: the window's size was not kept"; exit 1; }
"$game" save --dump --data-dir "$work/replay" | without_window >"$work/replay.json"
diff "$work/window.json" "$work/replay.json" || { echo "FAIL: the replay saved otherwise"; exit 1; }
echo "replayed $(grep -c ' frame ' "$work/session.txt") frames to the same end ($replay_end) and save: $(cat "$work/replay.json")"
echo "window test passed"
