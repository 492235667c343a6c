#!/usr/bin/env bash
# Windowed end-to-end check under Xvfb: start the game, resize its window, press the main
# screen's battle button, and check that the press reached that button, the battle opened and
# the final picture is not blank; then replay the session's recording headless and check that it
# ends on the same screen with the same save.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# Xvfb picks a free display itself, so several runs on one machine never collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
# The X, GL and D-Bus client libraries keep allocations until exit; our own leaks are caught by
# the unit tests, so leak checking is off for this one process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

PIPKEEP_TRACE_CLICKS=1 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --seed 3 --quit-after 10 \
    --screenshot "$work/shot.png" --record "$work/session.txt" >"$work/game.out" 2>"$work/game.log" &
game_pid=$!

wid=$(timeout 90 xdotool search --sync --name '^Pipkeep$' | head -n 1)
xdotool windowsize "$wid" 600 1000
sleep 1
# The battle button sits at canvas (0, -300); the 600 x 1000 window shows a 562 x 1000 9:16
# area from x = 19, so the button's centre is at (300, 656) in window pixels.
xdotool mousemove --window "$wid" 300 656 click 1
# Then DICE in the battle, at canvas (-435, -700): window pixels (74, 864).
sleep 2
xdotool mousemove --window "$wid" 74 864 click 1
wait "$game_pid"

grep -q "clicked Play_Bttn" "$work/game.log" || { echo "FAIL: the click did not reach the battle button"; cat "$work/game.log"; exit 1; }
grep -q "screen 7 loaded" "$work/game.log" || { echo "FAIL: the battle did not open"; cat "$work/game.log"; exit 1; }
grep -q "clicked CreateDice" "$work/game.log" || { echo "FAIL: the click did not reach DICE"; cat "$work/game.log"; exit 1; }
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
replay_end=$(sed -n 's/^pipkeep play: steps=[0-9]* seed=[0-9]* //p' "$work/replay.out")
[ -n "$window_end" ] && [ "$window_end" = "$replay_end" ] || { echo "FAIL: the window ended at '$window_end', the replay at '$replay_end'"; exit 1; }
"$game" save --dump --data-dir "$work/data" >"$work/window.json"
"$game" save --dump --data-dir "$work/replay" >"$work/replay.json"
diff "$work/window.json" "$work/replay.json" || { echo "FAIL: the replay saved otherwise"; exit 1; }
echo "replayed $(grep -c ' frame ' "$work/session.txt") frames to the same end ($replay_end) and save: $(cat "$work/replay.json")"
echo "window test passed"
