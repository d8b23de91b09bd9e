#!/usr/bin/env bash
# Batch benchmark: scenegrab-batch fetches ITEMS browse images from the demo
# gateway on loopback; reports the time per fetched item against the pauses and
# waits the batch prescribes for one (about 6 s), and the resident memory of the
# program and its browser processes after 20 and after ITEMS items.
#
#   bash bench/batch_demo.sh [ITEMS]      (default 100, at least 20)
#   BUILD_DIR=build-x bash bench/batch_demo.sh 30
#
# It needs a built tree (build/ by default) with scenegrab-batch and demo-gateway.
# Everything it writes goes to a temporary folder that it removes at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

items=${1:-100}
if [ "$items" -lt 20 ]; then
  echo "ITEMS must be at least 20" >&2
  exit 2
fi
build=${BUILD_DIR:-build}
bin=$build/bin
for p in scenegrab-batch demo-gateway; do
  if [ ! -x "$bin/$p" ]; then
    echo "$bin/$p is missing: build first (cmake -S . -B $build && cmake --build $build -j)" >&2
    exit 1
  fi
done
# Longest time without progress before the benchmark gives up.
stall_limit=${STALL_LIMIT:-180}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/scenegrab-bench.XXXXXX")
gateway_pid=
batch_pid=
cleanup() {
  for pid in $batch_pid $gateway_pid; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

config=$tmp/config
work=$tmp/work
mkdir -p "$config/Scenegrab" "$work"
password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')

setsid "$bin/demo-gateway" --port 0 --port-file "$tmp/port" --password "$password" --log "$tmp/requests.log" \
  >"$tmp/gateway.out" 2>"$tmp/gateway.err" &
gateway_pid=$!
for _ in $(seq 1 200); do
  [ -s "$tmp/port" ] && break
  sleep 0.05
done
port=$(cat "$tmp/port")

cat >"$config/Scenegrab/hosts.ini" <<EOF
[Gateways]
EDC=edcimswww.localhost:$port
[Pages]
ResetPageUrl=http://landsat7.localhost:$port
EOF
export XDG_CONFIG_HOME=$config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}
printf '%s\n' "$password" | "$bin/scenegrab-batch" --login EDC demo >/dev/null 2>&1
# One scene more than measured, so the program is still running (on the last
# one) when the memory is read after the measured items.
"$bin/demo-gateway" --write-listing "$work/EOS Data Gateway Listing.htm" --centre EDC --version 3.6.2 \
  --scenes "$((items + 1))" --port "$port"

# Resident memory (kB) of a process and all its descendants.
rss_of_tree() {
  local root=$1 total=0 own kids pid
  own=$(awk '/^VmRSS:/ {print $2}' "/proc/$root/status" 2>/dev/null || echo 0)
  total=${own:-0}
  kids=$(cat /proc/"$root"/task/*/children 2>/dev/null || true)
  for pid in $kids; do
    total=$((total + $(rss_of_tree "$pid")))
  done
  echo "$total"
}
rss_own() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

now() { date +%s.%N; }

echo "Batch of $items items against the demo gateway on 127.0.0.1:$port ($bin/scenegrab-batch)"
start=$(now)
setsid "$bin/scenegrab-batch" "$work" >"$tmp/batch.out" 2>&1 &
batch_pid=$!

: >"$tmp/times"
last_seen=0
last_change=$(now)
mem20=
mem_end=
while kill -0 "$batch_pid" 2>/dev/null; do
  if [ -s "$work/lastfile" ]; then
    index=$(tr -dc '0-9' <"$work/lastfile")
    if [ -n "$index" ] && [ "$index" -ne "$last_seen" ]; then
      t=$(now)
      [ "$index" -le "$items" ] && echo "$index $t" >>"$tmp/times"
      last_seen=$index
      last_change=$t
      if [ "$index" -ge 20 ] && [ -z "$mem20" ]; then
        mem20="$(rss_own "$batch_pid") $(rss_of_tree "$batch_pid")"
      fi
      if [ "$index" -ge "$items" ] && [ -z "$mem_end" ]; then
        mem_end="$(rss_own "$batch_pid") $(rss_of_tree "$batch_pid")"
      fi
      printf '\r  item %d of %d' "$index" "$((items + 1))"
    fi
  fi
  if awk -v a="$(now)" -v b="$last_change" -v l="$stall_limit" 'BEGIN { exit !(a - b > l) }'; then
    echo
    echo "No progress for $stall_limit s; stopping." >&2
    tail -20 "$tmp/batch.out" >&2
    exit 1
  fi
  sleep 0.05
done
echo
status=0
wait "$batch_pid" || status=$?
batch_pid=
end=$(now)
if [ "$status" -ne 0 ]; then
  echo "scenegrab-batch ended with $status" >&2
  tail -20 "$tmp/batch.out" >&2
  exit 1
fi

images=$(find "$work" -maxdepth 1 -name '*.jpg' -size +0 | wc -l)
# 500 + 500 ms around "Browse Complete...", 1500 + 1500 + 1000 ms in the fetch,
# and WaitSeconds(1), which ends on the next whole second: up to 1 s.
prescribed=6.0
awk -v start="$start" -v end="$end" -v items="$items" -v images="$images" -v p="$prescribed" \
    -v mem20="$mem20" -v memend="$mem_end" '
  { idx[NR] = $1; t[NR] = $2 }
  END {
    n = NR
    printf "images saved:               %d of %d\n", images, items + 1
    printf "whole run:                  %.1f s (start-up included)\n", end - start
    if (n >= 2) {
      # Steady state: from the first item written to the last.
      per = (t[n] - t[1]) / (idx[n] - idx[1])
      for (i = 2; i <= n; i++) d[i - 1] = (t[i] - t[i - 1]) / (idx[i] - idx[i - 1])
      m = n - 1
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (d[j] < d[i]) { x = d[i]; d[i] = d[j]; d[j] = x }
      printf "first item done after:      %.1f s\n", t[1] - start
      printf "time per item (steady):     %.2f s   median %.2f s, min %.2f s, max %.2f s\n", per, d[int((m + 1) / 2)], d[1], d[m]
      printf "ratio to the prescribed %.1f s per item: %.3f\n", p, per / p
    }
    split(mem20, a, " "); split(memend, b, " ")
    printf "resident memory after 20 items:  scenegrab-batch %.1f MB, with its browser processes %.1f MB\n", a[1] / 1024, a[2] / 1024
    printf "resident memory after %d items: scenegrab-batch %.1f MB, with its browser processes %.1f MB\n", items, b[1] / 1024, b[2] / 1024
  }' "$tmp/times"
