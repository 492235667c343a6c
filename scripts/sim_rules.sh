#!/bin/sh
# The battle's rules in 40 lines: `pipkeep sim` with the greedy bot for worlds 1-4, seeds 1-10.
# Presentation work must leave them byte for byte the same.
#
#   scripts/sim_rules.sh save FILE    # before the change (release build)
#   scripts/sim_rules.sh check FILE   # after it: exit 1 and the differing lines when one moved
set -eu
exe="${PIPKEEP:-$(dirname "$0")/../build/release/src/pipkeep}"
[ $# -eq 2 ] || { echo "usage: $0 save|check FILE" >&2; exit 2; }
lines() {
    for w in 1 2 3 4; do
        for s in 1 2 3 4 5 6 7 8 9 10; do "$exe" sim --world "$w" --seed "$s" --bot greedy; done
    done
}
case "$1" in
    save) lines > "$2" ;;
    check)
        now=$(mktemp)
        trap 'rm -f "$now"' EXIT
        lines > "$now"
        if cmp -s "$2" "$now"; then echo "sim lines unchanged (40 runs)"; else diff "$2" "$now"; exit 1; fi ;;
    *) echo "usage: $0 save|check FILE" >&2; exit 2 ;;
esac
