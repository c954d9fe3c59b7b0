#!/bin/bash
# Resume benchmark, with the real program as a scheduler starts it ("velmora job.queue -rc",
# offscreen, start-up and end included) against a loopback pyftpdlib server, same server and
# same run for every figure:
#   1. one whole download of a 1 GiB file, side by side with "curl -o /dev/null" of the same
#      file (goal: Velmora <= 1.0 x curl);
#   2. the same batch job killed (SIGKILL) at about half of the file and started again: the
#      second run against one whole download (goal <= 0.6 x), and the file byte-exact.
# Usage: bench/resume-bench.sh [build folder] [rounds] [size in MiB]
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$SOURCE_DIR/build}" && pwd)"
ROUNDS="${2:-3}"
SIZE_MIB="${3:-1024}"

cmake --build "$BUILD_DIR" --target velmora velmora_assets engine_download_bench >/dev/null
VELMORA="$BUILD_DIR/bin/velmora"
CLIENT_BENCH="$BUILD_DIR/bench/engine_download_bench"

WORK="$(mktemp -d)"
SERVER_PID=""
JOB_PID=""
cleanup() {
    if [ -n "$JOB_PID" ]; then kill -9 "$JOB_PID" 2>/dev/null || true; wait "$JOB_PID" 2>/dev/null || true; fi
    if [ -n "${SERVER_IN:-}" ]; then exec {SERVER_IN}>&-; fi
    if [ -n "$SERVER_PID" ]; then wait "$SERVER_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Velmora's state files go to a profile of their own; nothing may power the machine off.
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CACHE_HOME="$WORK/home/cache" XDG_CONFIG_HOME="$WORK/home/config"
export QT_QPA_PLATFORM=offscreen VELMORA_SHUTDOWN_COMMAND=true
mkdir -p "$HOME" "$WORK/root" "$WORK/out"

SIZE=$((SIZE_MIB * 1024 * 1024))
echo "== Preparing: a file of $SIZE_MIB MiB of random bytes on the server"
head -c "$SIZE" /dev/urandom > "$WORK/root/big.bin"
head -c 1 /dev/urandom > "$WORK/root/one.bin"

coproc SERVER { exec /usr/bin/python3 "$SOURCE_DIR/tests/support/ftp_test_server.py" --root "$WORK/root" \
    --user bench --password bench; }
SERVER_IN=${SERVER[1]}
SERVER_PID=$SERVER_PID
read -r -u "${SERVER[0]}" PORT_LINE
PORT="${PORT_LINE#PORT }"
echo "   pyftpdlib on 127.0.0.1:$PORT, $ROUNDS rounds"

# A saved queue of one download as "Save queue" writes it (Windows-1252, cells joined by the
# byte A7, CR LF) and its connection file (the password encoded as three digits per byte).
# A second job of a 1-byte file measures what a job costs besides its transfer (start-up,
# login, end).
/usr/bin/python3 - "$WORK" "$PORT" "$SIZE" <<'EOF'
import sys
work, port, size = sys.argv[1], sys.argv[2], sys.argv[3]
password = "".join("%03d" % b for b in b"bench")
for job, name, length in (("job", "big.bin", size), ("tiny", "one.bin", "1")):
    row = "\xa7".join(["/" + name, "RETR", "%s/out/%s" % (work, name), length, "05/20/2010 10:12:00"])
    open("%s/%s.queue" % (work, job), "wb").write((row + "\r\n").encode("cp1252"))
    open("%s/%s.ftp" % (work, job), "wb").write(("[SETTINGS]\r\nHost=127.0.0.1\r\nUser=bench\r\nPassword=%s\r\nPort=%s\r\n"
                                              "ActivMode=0\r\nLocalPath=%s/out/\r\nServerPath=/\r\n" % (password, port, work)).encode())
EOF

now() { date +%s.%N; }
median() { printf "%s\n" "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
same_file() { cmp -s "$WORK/root/big.bin" "$WORK/out/big.bin" || { echo "the download differs from the server's file" >&2; exit 1; }; }
fresh() { rm -rf "$WORK/out" "$XDG_DATA_HOME/Holmvik/Velmora/unfinished-uploads"; mkdir -p "$WORK/out"; }
run_job() {
    local status=0
    "$VELMORA" "$WORK/${1:-job}.queue" -rc 2>"$WORK/velmora.err" || status=$?
    [ "$status" -eq 0 ] || { echo "velmora ended with status $status" >&2; grep '^velmora:' "$WORK/velmora.err" >&2; exit 1; }
}

CURL_TIMES=(); FULL_TIMES=(); SECOND_TIMES=(); KILLED_AT=(); CLIENT_TIMES=(); TINY_TIMES=()
for ((round = 1; round <= ROUNDS; round++)); do
    # One whole download.
    fresh
    start=$(now); run_job; end=$(now)
    FULL_TIMES+=("$(echo "$end - $start" | bc -l)")
    same_file

    start=$(now)
    curl -s -o /dev/null "ftp://bench:bench@127.0.0.1:$PORT/big.bin"
    end=$(now)
    CURL_TIMES+=("$(echo "$end - $start" | bc -l)")

    # The client alone (no program around it, the login not timed), and a job of one byte.
    fresh
    CLIENT_TIMES+=("$("$CLIENT_BENCH" 127.0.0.1 "$PORT" bench bench /big.bin "$WORK/out/big.bin" | cut -d' ' -f1)")
    same_file
    fresh
    start=$(now); run_job tiny; end=$(now)
    TINY_TIMES+=("$(echo "$end - $start" | bc -l)")

    # Killed at about half, then run again.
    fresh
    "$VELMORA" "$WORK/job.queue" -rc 2>"$WORK/velmora.err" &
    JOB_PID=$!
    part="$WORK/out/big.bin.velmora-part"
    while kill -0 "$JOB_PID" 2>/dev/null; do
        have=$(stat -c %s "$part" 2>/dev/null || echo 0)
        if [ "$have" -ge $((SIZE / 2)) ]; then kill -9 "$JOB_PID"; break; fi
        sleep 0.005
    done
    wait "$JOB_PID" 2>/dev/null || true
    JOB_PID=""
    [ -e "$WORK/out/big.bin" ] && { echo "the job ended before it was killed" >&2; exit 1; }
    KILLED_AT+=("$(echo "$(stat -c %s "$part") * 100 / $SIZE" | bc -l)")
    start=$(now); run_job; end=$(now)
    SECOND_TIMES+=("$(echo "$end - $start" | bc -l)")
    same_file
    [ ! -e "$part" ] && [ ! -e "$part.info" ] || { echo "a partial file was left behind" >&2; exit 1; }

    printf "  round %d: curl %.3f s, Velmora job %.3f s (client alone %.3f s, 1-byte job %.3f s), killed at %.1f %%, second run %.3f s\n" \
        "$round" "${CURL_TIMES[-1]}" "${FULL_TIMES[-1]}" "${CLIENT_TIMES[-1]}" "${TINY_TIMES[-1]}" "${KILLED_AT[-1]}" \
        "${SECOND_TIMES[-1]}"
done

curl_median=$(median "${CURL_TIMES[@]}")
full_median=$(median "${FULL_TIMES[@]}")
second_median=$(median "${SECOND_TIMES[@]}")
client_median=$(median "${CLIENT_TIMES[@]}")
tiny_median=$(median "${TINY_TIMES[@]}")
echo
printf "== %d MiB download: curl -o /dev/null %.3f s, Velmora batch job %.3f s (%.0f MB/s), ratio %.3f (goal <= 1.0)\n" \
    "$SIZE_MIB" "$curl_median" "$full_median" "$(echo "$SIZE / $full_median / 1000000" | bc -l)" \
    "$(echo "$full_median / $curl_median" | bc -l)"
printf "   of which a job costs %.3f s besides its transfer; the client alone (into a file) %.3f s, ratio %.3f to curl\n" \
    "$tiny_median" "$client_median" "$(echo "$client_median / $curl_median" | bc -l)"
printf "== Killed at about half and run again: second run %.3f s against a whole download %.3f s, ratio %.3f (goal <= 0.6); byte-exact\n" \
    "$second_median" "$full_median" "$(echo "$second_median / $full_median" | bc -l)"
