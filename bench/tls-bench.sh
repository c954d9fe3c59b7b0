#!/bin/bash
# FTP over TLS benchmark: one file downloaded over explicit TLS (AUTH TLS, PROT P, session
# reuse) from a loopback pyftpdlib server with Velmora's client, side by side with
# `curl --ssl-reqd` from the same server in the same run, and the same file over plain FTP with
# both for reference. Certificates are made for the run.
# Usage: bench/tls-bench.sh [build folder] [size in MiB, default 1024] [rounds, default 2]
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$SOURCE_DIR/build}" && pwd)"
SIZE_MIB="${2:-1024}"
ROUNDS="${3:-2}"

cmake --build "$BUILD_DIR" --target engine_download_bench >/dev/null
DOWNLOAD="$BUILD_DIR/bench/engine_download_bench"

WORK="$(mktemp -d)"
cleanup() {
    for fd in ${TLS_IN:-} ${PLAIN_IN:-}; do exec {fd}>&- || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

/usr/bin/python3 "$SOURCE_DIR/tests/support/make_test_certificates.py" "$WORK/certs"
export SSL_CERT_FILE="$WORK/certs/ca.pem"
mkdir -p "$WORK/root" "$WORK/out"
head -c "$((SIZE_MIB * 1048576))" /dev/urandom > "$WORK/root/big.bin"

# Each server ends when its standard input closes.
coproc TLS_SERVER { exec /usr/bin/python3 "$SOURCE_DIR/tests/support/ftp_test_server.py" --root "$WORK/root" \
    --user bench --password bench --tls explicit --certificate "$WORK/certs/server.pem"; }
TLS_IN=${TLS_SERVER[1]}
read -r -u "${TLS_SERVER[0]}" LINE
TLS_PORT="${LINE#PORT }"
mkfifo "$WORK/plain.in"
/usr/bin/python3 "$SOURCE_DIR/tests/support/ftp_test_server.py" --root "$WORK/root" --user bench --password bench \
    < "$WORK/plain.in" > "$WORK/plain.port" &
exec {PLAIN_IN}>"$WORK/plain.in"
until [ -s "$WORK/plain.port" ]; do sleep 0.05; done
LINE="$(head -n 1 "$WORK/plain.port")"
PLAIN_PORT="${LINE#PORT }"

now() { date +%s.%N; }
timed() { # label, command...: prints the seconds, or "failed"
    local label="$1"; shift
    rm -f "$WORK/out/"*
    local start end
    start=$(now)
    if "$@" >"$WORK/out.log" 2>&1 && cmp -s "$WORK/out/copy.bin" "$WORK/root/big.bin"; then
        end=$(now)
        printf "  %-26s %8.3f s\n" "$label" "$(echo "$end - $start" | bc -l)"
    else
        printf "  %-26s   failed: %s\n" "$label" "$(tail -n 1 "$WORK/out.log")"
    fi
}

echo "== Download of $SIZE_MIB MiB from pyftpdlib on 127.0.0.1 (TLS port $TLS_PORT, plain port $PLAIN_PORT)"
for ((round = 1; round <= ROUNDS; round++)); do
    echo "round $round"
    timed "curl --ssl-reqd (TLS)" curl -sS --ssl-reqd --cacert "$SSL_CERT_FILE" -o "$WORK/out/copy.bin" "ftp://bench:bench@127.0.0.1:$TLS_PORT/big.bin"
    timed "Velmora (explicit TLS)" env VELMORA_BENCH_ENCRYPTION=ftpes "$DOWNLOAD" 127.0.0.1 "$TLS_PORT" bench bench big.bin "$WORK/out/copy.bin"
    timed "curl (plain)" curl -sS -o "$WORK/out/copy.bin" "ftp://bench:bench@127.0.0.1:$PLAIN_PORT/big.bin"
    timed "Velmora (plain)" "$DOWNLOAD" 127.0.0.1 "$PLAIN_PORT" bench bench big.bin "$WORK/out/copy.bin"
done
