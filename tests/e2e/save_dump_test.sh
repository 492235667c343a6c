#!/bin/sh
# `pipkeep save --data-dir DIR --dump` on a missing folder and on a damaged file: a one-line
# message, a non-zero exit, and the folder exactly as it was.
set -u
pipkeep=$1
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
fail() { echo "save dump test failed: $*"; exit 1; }

"$pipkeep" save --data-dir "$top/missing" --dump >"$top/out" 2>"$top/err" && fail "missing folder: exit 0"
[ -e "$top/missing" ] && fail "missing folder: it was created"
grep -q "no store at" "$top/err" || fail "missing folder: said $(cat "$top/err")"
[ -s "$top/out" ] && fail "missing folder: printed $(cat "$top/out")"

mkdir "$top/data"
head -c 4096 /dev/zero | tr '\0' z >"$top/data/prefs.sqlite3"
before=$(ls -la --time-style=full-iso "$top/data"; md5sum "$top/data/prefs.sqlite3")
"$pipkeep" save --data-dir "$top/data" --dump >"$top/out" 2>"$top/err" && fail "damaged file: exit 0"
after=$(ls -la --time-style=full-iso "$top/data"; md5sum "$top/data/prefs.sqlite3")
[ "$before" = "$after" ] || fail "damaged file: the folder changed: $after"
[ "$(wc -l <"$top/err")" -eq 1 ] || fail "damaged file: said $(cat "$top/err")"
grep -q "is damaged" "$top/err" || fail "damaged file: said $(cat "$top/err")"
echo "save dump test passed"
