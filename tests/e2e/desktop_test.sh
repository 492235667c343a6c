#!/usr/bin/env bash
# Desktop habits under Xvfb at 1920 x 1080 with a window manager: F11 goes full screen (the
# 9:16 picture letterboxed), F12 writes a screenshot into $XDG_PICTURES_DIR, and the next start
# comes back full screen; Alt+Enter leaves it, a small window keeps the picture whole, and its
# size is what the start after finds in the store.
set -euo pipefail
game=$1
shots=${2:-}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

source "$(dirname "$0")/window_lib.sh"
start_xvfb 1920x1080
openbox >"$work/wm.log" 2>&1 &
sleep 0.5

# start SECONDS PNG: the game with trace lines, until its window shows the main screen.
start() {
    PIPKEEP_TRACE_CLICKS=1 SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR="$work/pictures" "$game" --data-dir "$work/data" --seed 2 \
        --quit-after "$1" --screenshot "$2" >"$work/game.out" 2>"$work/game.log" &
    game_pid=$!
    wid=$(timeout 90 xdotool search --sync --pid "$game_pid" --name '^Pipkeep$' | head -n 1)
    wait_for "screen 1 loaded"
    sleep 1
}
geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/ *Geometry: //p'; }
stored() { "$game" save --dump --data-dir "$work/data" | python3 -c "import json, sys; print(json.load(sys.stdin).get('$1'))"; }
# png_check FILE W H: the size, and whether the picture has dark bars left and right of a lit middle.
png_check() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, 'rb').read()
pos, idat, w, h = 8, b'', 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    if kind == b'IHDR': w, h = struct.unpack('>II', data[pos + 8:pos + 16])
    if kind == b'IDAT': idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
if (w, h) != (want_w, want_h): sys.exit(f'{path}: {w}x{h}, not {want_w}x{want_h}')
raw, stride = zlib.decompress(idat), 1 + 4 * w
# The rows' PNG filters undone, for a brightness sample.
rows, prev = [], bytearray(4 * w)
for y in range(h):
    f, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
    for i in range(len(line)):
        a = line[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        p = a + b - c
        pred = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)
        line[i] = (line[i] + [0, a, b, (a + b) // 2, pred][f]) & 255
    rows.append(line)
    prev = line
def lit(x): return sum(sum(rows[y][4 * x:4 * x + 3]) for y in range(0, h, 7)) / (3 * len(range(0, h, 7)))
picture = h * 9 / 16
left = (w - picture) / 2
if left > 8:
    bars = max(lit(2), lit(w - 3))
    middle = lit(w // 2)
    print(f'{path}: {w}x{h}, bars {bars:.0f}, middle {middle:.0f}')
    if bars > 8 or middle < 30: sys.exit(f'{path}: not letterboxed (bars {bars:.0f}, middle {middle:.0f})')
else:
    print(f'{path}: {w}x{h}, middle {lit(w // 2):.0f}')
PY
}

start 12 "$work/full.png"
xdotool key --window "$wid" F11
sleep 1.5
[ "$(geometry)" = "1920x1080" ] || fail "F11 did not fill the screen: $(geometry)"
xdotool key --window "$wid" F12
wait "$game_pid"
ls "$work"/pictures/pipkeep_*.png >/dev/null 2>&1 || fail "F12 wrote nothing into XDG_PICTURES_DIR"
grep -q "^screenshot: $work/pictures/pipkeep_" "$work/game.log" || fail "F12 did not say where its screenshot went"
png_check "$work/full.png" 1920 1080 || fail "the full-screen picture"
[ "$(stored Window_FullScreen)" = "True" ] || fail "full screen was not stored"

start 12 "$work/small.png"
[ "$(geometry)" = "1920x1080" ] || fail "the next start was not full screen: $(geometry)"
xdotool key --window "$wid" alt+Return
sleep 1.5
[ "$(geometry)" = "540x960" ] || fail "Alt+Enter did not go back to the window: $(geometry)"
xdotool windowsize "$wid" 420 480
sleep 1.5
wait "$game_pid"
png_check "$work/small.png" 420 480 || fail "the small window's picture"
[ "$(stored Window_FullScreen)" = "False" ] || fail "leaving full screen was not stored"
[ "$(stored Window_Width)x$(stored Window_Height)" = "420x480" ] || fail "the window's size was not stored"
if [ -n "$shots" ]; then cp "$work/full.png" "$shots/fullscreen_1920x1080.png"; cp "$work/small.png" "$shots/small_window_420x480.png"; fi
echo "desktop test passed"
