#!/bin/bash
# FTP engine benchmarks: parse and sort a 100,000-line LIST, and download one 1 GiB file from a
# loopback pyftpdlib server with Velmora's client, side by side with curl in the same run.
# Usage: bench/engine-bench.sh [build folder] [rounds]
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$SOURCE_DIR/build}" && pwd)"
ROUNDS="${2:-3}"

cmake --build "$BUILD_DIR" --target engine_listing_bench engine_download_bench >/dev/null
LISTING="$BUILD_DIR/bench/engine_listing_bench"
DOWNLOAD="$BUILD_DIR/bench/engine_download_bench"

echo "== Listing: parse and sort 100,000 lines (goal < 0.25 s)"
"$LISTING" 100000
LANG=de_DE.UTF-8 "$LISTING" 100000 | tail -n 1 | sed 's/^ */  German locale: /'

WORK="$(mktemp -d)"
SERVER_PID=""
cleanup() {
    if [ -n "$SERVER_PID" ]; then
        if [ -n "${SERVER_IN:-}" ]; then exec {SERVER_IN}>&-; fi
        wait "$SERVER_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/root" "$WORK/out"
head -c 1073741824 /dev/urandom > "$WORK/root/big.bin"

# The server ends when its standard input closes (at the end of this script, or if it dies).
coproc SERVER { exec /usr/bin/python3 "$SOURCE_DIR/tests/support/ftp_test_server.py" --root "$WORK/root" \
    --user bench --password bench; }
SERVER_IN=${SERVER[1]}
read -r -u "${SERVER[0]}" PORT_LINE
PORT="${PORT_LINE#PORT }"
echo
echo "== Download of 1 GiB from pyftpdlib on 127.0.0.1:$PORT, $ROUNDS rounds each, alternating"

now() { date +%s.%N; }
CURL_TIMES=()
VELMORA_TIMES=()
for ((round = 1; round <= ROUNDS; round++)); do
    rm -f "$WORK/out/"*
    start=$(now)
    curl -s -o "$WORK/out/curl.bin" "ftp://bench:bench@127.0.0.1:$PORT/big.bin"
    end=$(now)
    CURL_TIMES+=("$(echo "$end - $start" | bc -l)")
    cmp -s "$WORK/out/curl.bin" "$WORK/root/big.bin" || { echo "curl copy differs" >&2; exit 1; }
    rm -f "$WORK/out/"*

    start=$(now)
    "$DOWNLOAD" 127.0.0.1 "$PORT" bench bench big.bin "$WORK/out/velmora.bin" >/dev/null
    end=$(now)
    VELMORA_TIMES+=("$(echo "$end - $start" | bc -l)")
    cmp -s "$WORK/out/velmora.bin" "$WORK/root/big.bin" || { echo "Velmora copy differs" >&2; exit 1; }
    printf "  round %d: curl %.3f s, Velmora %.3f s\n" "$round" "${CURL_TIMES[-1]}" "${VELMORA_TIMES[-1]}"
done

median() { printf "%s\n" "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
CURL_MEDIAN=$(median "${CURL_TIMES[@]}")
VELMORA_MEDIAN=$(median "${VELMORA_TIMES[@]}")
RATIO=$(echo "$VELMORA_MEDIAN / $CURL_MEDIAN" | bc -l)
printf "  median: curl %.3f s (%.0f MB/s), Velmora %.3f s (%.0f MB/s)\n" \
    "$CURL_MEDIAN" "$(echo "1073.741824 / $CURL_MEDIAN" | bc -l)" \
    "$VELMORA_MEDIAN" "$(echo "1073.741824 / $VELMORA_MEDIAN" | bc -l)"
printf "  ratio Velmora / curl: %.3f (goal <= 1.10)\n" "$RATIO"
