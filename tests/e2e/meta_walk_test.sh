#!/usr/bin/env bash
# The spending script on a fresh data folder, checked in the stored save: gold for diamonds, the
# first ability, the first package and a premium box opened with its key.
set -euo pipefail
game=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --play "$script" --data-dir "$work/data" >"$work/play.out" 2>"$work/play.log" \
    || { cat "$work/play.out" "$work/play.log"; exit 1; }
"$game" save --dump --data-dir "$work/data" >"$work/save.json"
python3 - "$work/save.json" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
want = {"GameGold": 10000, "GameDia": 200, "Primiumkey": 0, "Ability_Lock9": True, "Ability_Level9": 1,
        "Ability_Count": 1, "Package_Buy_0": True, "Packageidx": 2}
bad = {k: (save.get(k), v) for k, v in want.items() if save.get(k) != v}
runes = [save[k] for k in save if k.startswith("Rune_List")]
if bad or len(runes) != 1 or not 6 <= runes[0] < 36:
    sys.exit(f"stored save is off: {bad} runes={runes}")
PY
echo "meta walk test passed"
