#!/bin/bash
# Transfer queue benchmarks against one loopback pyftpdlib server, side by side with lftp and
# curl in the same run:
#   1. download a tree of 2,000 files of 4 KiB in 40 folders (goal <= 1.2 x lftp mirror)
#   2. upload 1,000 files of 4 KiB into one folder (goal <= 1.5 x lftp mirror -R)
#   3. download one 1 GiB file through RunQueue (goal <= 1.1 x curl)
#   4. a queue of 100,000 local-only records (goal < 60 s, first 1,000 as fast as the last)
# Usage: bench/queue-bench.sh [build folder] [rounds]
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$SOURCE_DIR/build}" && pwd)"
ROUNDS="${2:-3}"

cmake --build "$BUILD_DIR" --target queue_bench >/dev/null
BENCH="$BUILD_DIR/bench/queue/queue_bench"

WORK="$(mktemp -d)"
SERVER_PID=""
cleanup() {
    if [ -n "${SERVER_IN:-}" ]; then exec {SERVER_IN}>&-; fi
    if [ -n "$SERVER_PID" ]; then wait "$SERVER_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Velmora's state files go to a profile of their own.
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CACHE_HOME="$WORK/home/cache" XDG_CONFIG_HOME="$WORK/home/config"
mkdir -p "$HOME" "$WORK/root/tree" "$WORK/root/up" "$WORK/upload-src" "$WORK/out"

echo "== Preparing: 2,000 files of 4 KiB in 40 folders, 1,000 files of 4 KiB, 1 GiB"
for ((d = 0; d < 40; d++)); do
    dir="$WORK/root/tree/folder$(printf %02d "$d")"
    mkdir -p "$dir"
    for ((f = 0; f < 50; f++)); do head -c 4096 /dev/urandom > "$dir/file$(printf %02d "$f").dat"; done
done
for ((f = 0; f < 1000; f++)); do head -c 4096 /dev/urandom > "$WORK/upload-src/file$(printf %04d "$f").dat"; done
head -c 1073741824 /dev/urandom > "$WORK/root/big.bin"

coproc SERVER { exec /usr/bin/python3 "$SOURCE_DIR/tests/support/ftp_test_server.py" --root "$WORK/root" \
    --user bench --password bench; }
SERVER_IN=${SERVER[1]}
SERVER_PID=$SERVER_PID
read -r -u "${SERVER[0]}" PORT_LINE
PORT="${PORT_LINE#PORT }"
echo "   pyftpdlib on 127.0.0.1:$PORT, $ROUNDS rounds each, alternating"

now() { date +%s.%N; }
median() { printf "%s\n" "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
LFTP_SETTINGS="set ftp:ssl-allow no; set ftp:passive-mode on; set net:max-retries 1; set cmd:fail-exit yes"
lftp_run() { lftp -u bench,bench -p "$PORT" -e "$LFTP_SETTINGS; $1; quit" 127.0.0.1 >/dev/null; }
same_tree() { diff -r "$1" "$2" >/dev/null || { echo "copies differ: $1 $2" >&2; exit 1; }; }

compare() { # name goal peer-name peer-times velmora-times
    local peer velmora
    peer=$(median $4)
    velmora=$(median $5)
    printf "  median: %s %.3f s, Velmora %.3f s, ratio %.3f (goal <= %s)\n" "$3" "$peer" "$velmora" \
        "$(echo "$velmora / $peer" | bc -l)" "$2"
}

echo
echo "== 1. Download of the tree (lftp mirror vs. Velmora CollectDownload + RunQueue)"
PEER=""; OURS=""
for ((round = 1; round <= ROUNDS; round++)); do
    rm -rf "$WORK/out/"*
    start=$(now); lftp_run "mirror /tree $WORK/out/lftp"; end=$(now)
    t1=$(echo "$end - $start" | bc -l); PEER="$PEER $t1"
    same_tree "$WORK/root/tree" "$WORK/out/lftp"
    start=$(now); "$BENCH" download-tree 127.0.0.1 "$PORT" bench bench /tree "$WORK/out/velmora" >/dev/null; end=$(now)
    t2=$(echo "$end - $start" | bc -l); OURS="$OURS $t2"
    same_tree "$WORK/root/tree" "$WORK/out/velmora"
    printf "  round %d: lftp %.3f s, Velmora %.3f s\n" "$round" "$t1" "$t2"
done
compare tree 1.2 lftp "$PEER" "$OURS"

echo
echo "== 2. Upload of 1,000 files into one folder (lftp mirror -R vs. Velmora CollectLocal + RunQueue)"
PEER=""; OURS=""
for ((round = 1; round <= ROUNDS; round++)); do
    rm -rf "$WORK/root/up/"*
    start=$(now); lftp_run "mirror -R $WORK/upload-src /up/lftp"; end=$(now)
    t1=$(echo "$end - $start" | bc -l); PEER="$PEER $t1"
    same_tree "$WORK/upload-src" "$WORK/root/up/lftp"
    mkdir -p "$WORK/root/up/velmora"
    start=$(now); "$BENCH" upload-tree 127.0.0.1 "$PORT" bench bench "$WORK/upload-src" /up/velmora >/dev/null; end=$(now)
    t2=$(echo "$end - $start" | bc -l); OURS="$OURS $t2"
    same_tree "$WORK/upload-src" "$WORK/root/up/velmora"
    printf "  round %d: lftp %.3f s, Velmora %.3f s\n" "$round" "$t1" "$t2"
done
compare upload 1.5 "lftp" "$PEER" "$OURS"

echo
echo "== 3. Download of 1 GiB (curl vs. Velmora RunQueue)"
PEER=""; OURS=""
for ((round = 1; round <= ROUNDS; round++)); do
    rm -f "$WORK/out/"*.bin
    start=$(now); curl -s -o "$WORK/out/curl.bin" "ftp://bench:bench@127.0.0.1:$PORT/big.bin"; end=$(now)
    t1=$(echo "$end - $start" | bc -l); PEER="$PEER $t1"
    cmp -s "$WORK/out/curl.bin" "$WORK/root/big.bin" || { echo "curl copy differs" >&2; exit 1; }
    rm -f "$WORK/out/curl.bin"
    start=$(now); "$BENCH" download-file 127.0.0.1 "$PORT" bench bench /big.bin "$WORK/out/velmora.bin" >/dev/null; end=$(now)
    t2=$(echo "$end - $start" | bc -l); OURS="$OURS $t2"
    cmp -s "$WORK/out/velmora.bin" "$WORK/root/big.bin" || { echo "Velmora copy differs" >&2; exit 1; }
    printf "  round %d: curl %.3f s, Velmora %.3f s\n" "$round" "$t1" "$t2"
done
compare file 1.1 curl "$PEER" "$OURS"
rm -f "$WORK/out/"*.bin

echo
echo "== 4. A queue of 100,000 local-only records (MKLOCALDIR; goal < 60 s, flat per-record cost)"
for folders in new same; do
    for where in core window; do
        rm -rf "$WORK/out/"*
        VELMORA_PROGRAM_FOLDER="$BUILD_DIR/bin/" "$BENCH" local-records 127.0.0.1 "$PORT" bench bench 100000 \
            "$WORK/out/records" "$where" "$folders" 2>&1 | grep -v -e "This plugin" -e "not found!" -e XDG_RUNTIME
    done
done
