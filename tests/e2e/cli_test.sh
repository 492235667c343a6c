#!/usr/bin/env bash
# Command-line checks of the pipkeep executable: help, refused command lines, the headless
# summary, the store-open warning and the scripted player's exit codes.
set -uo pipefail
game=$1
readme=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run EXPECTED_CODE PATTERN ARGS...: the exit code, and PATTERN (grep -E) in stdout+stderr.
run() {
    local want=$1 pattern=$2
    shift 2
    "$game" "$@" >"$work/out" 2>&1
    local got=$?
    [ "$got" -eq "$want" ] || { fail "pipkeep $* exited $got, not $want"; sed 's/^/    /' "$work/out" | head -5; return; }
    grep -qE -- "$pattern" "$work/out" || { fail "pipkeep $* did not print /$pattern/"; sed 's/^/    /' "$work/out" | head -5; }
}

# Help lists every command and every named screen, and each named screen boots.
screens="startup main gallery battle battle-boss battle-pause battle-pause-banner battle-continue battle-win battle-lose battle-bonus
         battle-bonus-result battle-tutorial battle-busy battle-meteor battle-iceage"
"$game" --help >"$work/help" 2>&1 || fail "--help exited non-zero"
for word in sim career check-tables save --play --record --debug --battle --screen --headless $screens; do
    grep -qE -- "(^|[ ,])$word([ ,]|$)" "$work/help" || fail "--help does not list $word"
done
for s in $screens; do run 0 "frames=1 " --headless --screen "$s" --frames 1 --seed 1; done
run 0 "--world" sim --help
run 0 "--battles" career --help

# The README's command table names only options and commands the program has.
if [ -n "$readme" ]; then
    table=$(sed -n '/^## `pipkeep --help`/,/^```$/p' "$readme" | sed -n '/^```text/,/^```$/p')
    for sub in "" sim career check-tables save; do "$game" $sub --help; done >"$work/all-help" 2>&1
    for word in $(grep -oE -- '--[a-z][a-z-]*' <<<"$table" | sort -u); do
        grep -qE -- "(^|[ ,])$word([ ,]|$)" "$work/all-help" || fail "the README lists $word, which no command has"
    done
    for sub in $(grep -oE '^pipkeep [a-z][a-z-]*' <<<"$table" | cut -d' ' -f2 | sort -u); do
        grep -qE "^  $sub " "$work/help" || fail "the README lists the command $sub, which --help does not"
    done
fi

# One error format for every refused command line: extra words, non-finite or out-of-range
# numbers, options that do not go together.
refused=(
    "extra" "--headless extra" "--headless --frames 10 more" "--headless --frames nan" "--headless --frames -1"
    "--quit-after inf" "--quit-after nan" "--seed -1" "--seed 1.5" "--seed" "--screen nowhere" "--battle 5" "--hard"
    "--size 0x0" "--size 100" "--frames 10" "--play x.txt" "--record x.txt --headless" "--headless sim"
    "sim --world 5" "sim --world nan" "sim --bot clever" "sim extra" "sim --headless"
    "check-tables a b" "check-tables --seed 3" "save" "save --dump extra"
    "career --battles 0" "career --battles nan" "career --bot idle" "career extra" "career --headless")
for args in "${refused[@]}"; do
    # shellcheck disable=SC2086
    run 2 "^pipkeep: .*" $args
    grep -q "Run pipkeep --help" "$work/out" || fail "pipkeep $args: no pointer to --help"
done

# The headless summary shows the seed that ran: the given one, else the clock's.
run 0 "seed=77 " --headless --frames 1 --seed 77
"$game" --headless --frames 1 >"$work/out" 2>&1
seed=$(sed -n 's/.*seed=\([0-9]*\).*/\1/p' "$work/out")
[ "${#seed}" -ge 10 ] || fail "without --seed the summary shows seed=$seed, not the clock seed"

# A store that cannot be opened is reported once.
mkdir -p "$work/bad/prefs.sqlite3"
for args in "--headless --frames 1 --data-dir $work/bad" "sim --world 1 --data-dir $work/bad"; do
    # shellcheck disable=SC2086
    "$game" $args >"$work/out" 2>&1
    n=$(grep -c "could not be opened" "$work/out")
    [ "$n" -eq 1 ] || fail "pipkeep $args reported the store $n times"
done

# The scripted player: a bad line, a button that cannot be pressed, a text that differs.
printf 'seed 1\nat 1 press\n' >"$work/bad.txt"
run 2 "bad.txt: line 2: press reads \"press NAME\"" --headless --play "$work/bad.txt"
run 2 "cannot read" --headless --play "$work/missing.txt"
printf 'screen battle\nat 1 press Resume_Bttn\n' >"$work/press.txt"
run 3 "line 2 \(at 1\): no button named Resume_Bttn is visible and pressable \(pressable now: Pause_Bttn, CreateDice" \
    --headless --play "$work/press.txt"
printf 'screen battle-pause\nat 7 press CreateDice\n' >"$work/modal.txt"
run 3 "no button named CreateDice .*\(pressable now: Resume_Bttn, Pause_Home_Bttn\)" --headless --play "$work/modal.txt"
printf 'screen battle\nat 1 expect-text Tx_IngameGold 5\n' >"$work/text.txt"
run 4 "expected Tx_IngameGold to show \"5\", shown \"1000\"" --headless --play "$work/text.txt"
printf 'screen battle\nat 1 expect-screen 1\n' >"$work/screen.txt"
run 4 "expected screen 1, shown screen 2" --headless --play "$work/screen.txt"
printf 'seed 8\nscreen battle-pause\nat 7 buttons\nat 7 screenshot %s\n' "$work/shot.png" >"$work/shot.txt"
run 0 "Resume_Bttn" --headless --play "$work/shot.txt" --size 270x480
[ -s "$work/shot.png" ] || fail "the screenshot step wrote nothing"
run 0 "seed=8 " --headless --play "$work/shot.txt"
run 0 "seed=9 " --headless --play "$work/shot.txt" --seed 9
# Quit ends the run as it ends the window: the steps after it are not played.
printf 'seed 1\nat 3 key back\nat 3.5 press Quit_Bttn\nat 5 expect-screen 7\n' >"$work/quit.txt"
run 0 "pipkeep play: steps=3 seed=1 quit at line 3 screen=1 " --headless --play "$work/quit.txt"

# A clean start: the version; without a display one line and exit 1, before anything is made;
# the services' chatter only with --verbose.
"$game" --version >"$work/out" 2>&1 || fail "--version exited non-zero"
grep -qxE 'pipkeep [0-9]+\.[0-9]+\.[0-9]+' "$work/out" || fail "--version printed $(cat "$work/out")"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --data-dir "$work/nodisplay" >"$work/out" 2>&1
code=$?
[ "$code" -eq 1 ] && [ "$(cat "$work/out")" = "no display found; set DISPLAY or run with --headless" ] ||
    fail "without a display: exit $code, said $(cat "$work/out")"
[ -e "$work/nodisplay" ] && fail "without a display the data folder was made"
"$game" --headless --frames 120 --seed 1 >"$work/out" 2>&1
if grep -E "social|QUENDAL|loadVideo|Init Start|OnSdk|attribution" "$work/out"; then fail "the services talk without --verbose"; fi
"$game" --verbose --headless --frames 120 --seed 1 >"$work/out" 2>&1
grep -q "^social SDK initialised$" "$work/out" || fail "--verbose shows no service lines: $(head -3 "$work/out")"

[ "$failures" -eq 0 ] && echo "cli test passed"
exit $((failures > 0))
