# Shared by the windowed tests (sourced): a private Xvfb display, and helpers that wait for the
# game's trace lines and click at canvas positions of its 600 x 1000 window.
# Needs $work (a scratch folder); wait_for needs $game_pid, click needs $wid.

# Xvfb picks a free display itself, so several runs on one machine never collide.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=":$(head -n1 "$work/display")"
    for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
    export DISPLAY=$display
    # The X, GL and D-Bus client libraries keep allocations until exit; our own leaks are caught by
    # the unit tests, so leak checking is off for the windowed game.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# Waits until the game has logged `line` `count` times (screen loads are logged by the trace).
wait_for() {
    local line=$1 count=${2:-1}
    for _ in $(seq 600); do
        [ "$(grep -c "^$line\$" "$work/game.log" || true)" -ge "$count" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: the game never logged '$line' ($count)"; cat "$work/game.log"; exit 1
}

# A click at canvas (x, y): the 600 x 1000 window shows a 562 x 1000 9:16 area from x = 19, at
# 1000 / 1920 window pixels per canvas unit, y down from the top.
click() {
    local wx wy
    wx=$(python3 -c "print(round(19 + ($1 + 540) * 1000 / 1920))")
    wy=$(python3 -c "print(round((960 - $2) * 1000 / 1920))")
    xdotool mousemove --window "$wid" "$wx" "$wy" click 1
}

# A drag from canvas (x1, y1) to (x2, y2): press, move there in ten steps, release.
drag() {
    local to_window='import sys; x, y = float(sys.argv[1]), float(sys.argv[2]); print(round(19 + (x + 540) * 1000 / 1920), round((960 - y) * 1000 / 1920))'
    xdotool mousemove --window "$wid" $(python3 -c "$to_window" "$1" "$2") mousedown 1
    for i in $(seq 1 10); do
        sleep 0.03
        xdotool mousemove --window "$wid" $(python3 -c "$to_window" "$(python3 -c "print($1 + ($3 - ($1)) * $i / 10)")" "$(python3 -c "print($2 + ($4 - ($2)) * $i / 10)")")
    done
    xdotool mouseup 1
}
