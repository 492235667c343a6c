#!/usr/bin/env bash
# The game against the stand-in publisher server over real HTTPS on loopback: a first run, a
# later run, a plain-http address refused at start, and a server certified by another CA.
# Usage: publisher_test.sh PIPKEEP PUBLISHER_STUB
set -euo pipefail
pipkeep=$1
stub=$2
work=$(mktemp -d)
stub_pid=""
other_pid=""
cleanup() {
    [[ -n $stub_pid ]] && kill "$stub_pid" 2>/dev/null || true
    [[ -n $other_pid ]] && kill "$other_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "publisher test FAILED: $*"; exit 1; }

"$stub" --make-certs "$work/ours" || fail "cannot make certificates (openssl?)"
"$stub" --make-certs "$work/other" || fail "cannot make the second certificates"

start_stub() {  # start_stub LOGFILE [PORT]: serves (on a free port by default), sets stub_pid and url
    "$stub" --cert "$work/ours/server.pem" --key "$work/ours/server.key" --port "${2:-0}" >"$1" 2>&1 &
    stub_pid=$!
    for _ in $(seq 100); do
        url=$(sed -n 's/^listening //p' "$1")
        [[ -n $url ]] && return 0
        sleep 0.05
    done
    fail "the stand-in did not start"
}
stop_stub() {  # prints the ordered request log into the log file
    kill -TERM "$stub_pid"
    wait "$stub_pid" || true
    stub_pid=""
}
run_game() {  # run_game DATA_DIR [extra options]
    local dir=$1
    shift
    "$pipkeep" --verbose --headless --frames 240 --data-dir "$dir" --publisher "$url" --ca "$work/ours/ca.pem" \
        --game-id 12345678 --region KR "$@" >"$work/game.txt" 2>&1 || fail "the game failed: $(tail -3 "$work/game.txt")"
}

# First run: identifier, access, the referrer once, the picture and its exposure.
start_stub "$work/stub1.txt"
run_game "$work/data" --referrer "utm_source=store&utm_term=a b" --screenshot "$work/first.png"
stop_stub
grep -q "^GET /v3/l/12345678/i/android/KR/" "$work/stub1.txt" || fail "no identifier request"
grep -q "^GET /v3/l/12345678/4f0c2a9e-stub-0001/a$" "$work/stub1.txt" || fail "no access request"
grep -q "^GET /v3/l/12345678/4f0c2a9e-stub-0001/r?referrer=utm_source%3Dstore%26utm_term%3Da%20b$" "$work/stub1.txt" ||
    fail "the referrer did not arrive whole"
grep -q "^GET /img/promo_a.png$" "$work/stub1.txt" || fail "no picture request"
grep -q "^GET /v3/l/12345678/4f0c2a9e-stub-0001/e/i/20000002?rid=77$" "$work/stub1.txt" || fail "no exposure"
"$pipkeep" save --dump --data-dir "$work/data" | grep -q '"quendalUUID":"4f0c2a9e-stub-0001"' || fail "identifier not stored"
outside=$(cd "$work/data" && find . -type f ! -path "./cache/*" ! -name "prefs.sqlite3*")
[[ -z $outside ]] || fail "written outside the cache folder: $outside"
ls "$work/data/cache/" | grep -q "^promo_a.png\.[0-9a-f]*\.png$" || fail "the picture was not cached"

# Later run, same server address: access only; the picture from the cache.
start_stub "$work/stub2.txt" "${url##*:}"
run_game "$work/data" --referrer "utm_source=store"
stop_stub
! grep -q "/i/android/" "$work/stub2.txt" || fail "the identifier was asked for again"
! grep -q "/r?referrer" "$work/stub2.txt" || fail "the referrer was reported twice"
! grep -q "^GET /img/" "$work/stub2.txt" || fail "the cached picture was downloaded again"
grep -q "^GET /v3/l/12345678/4f0c2a9e-stub-0001/a$" "$work/stub2.txt" || fail "no access request in the later run"

# A plain-http address is refused before the game starts.
if "$pipkeep" --headless --frames 1 --publisher "http://127.0.0.1:9" >"$work/http.txt" 2>&1; then
    fail "--publisher http:// was accepted"
fi
grep -q "https://HOST" "$work/http.txt" || fail "no clear message for http://: $(cat "$work/http.txt")"

# A server whose certificate comes from another CA (not the stand-in): refused, nothing stored.
port=$(( 20000 + RANDOM % 20000 ))
openssl s_server -quiet -accept "$port" -cert "$work/other/server.pem" -key "$work/other/server.key" -www \
    >"$work/s_server.txt" 2>&1 &
other_pid=$!
sleep 0.5
url="https://127.0.0.1:$port"
run_game "$work/other_data"
grep -q "Https GET request FAIL" "$work/game.txt" || fail "the other CA's server was not refused"
if "$pipkeep" save --dump --data-dir "$work/other_data" | grep -q quendalUUID; then
    fail "an identifier was stored from an unverified server"
fi
[[ -z $(find "$work/other_data" -path "*/cache/*" -type f) ]] || fail "something was cached from an unverified server"

echo "publisher test passed"
