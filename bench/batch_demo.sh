#!/usr/bin/env bash
# Batch benchmark: scenegrab-batch fetches ITEMS browse images from the demo
# gateway on loopback, once with each engine (the embedded browser, and the URL
# fetcher standing in for it). For each it reports the time per fetched item
# against the pauses and waits the batch prescribes for one (about 6 s), the
# resident memory of the program and of its whole process tree (the browser
# engine's processes included) after 20 and after ITEMS items, and the peak of
# the tree over the run; then the ratio of the two engines' peaks.
#
# The pacing is the program's own and is not shortened: 100 items take about
# ten minutes. The engines therefore run side by side, each against a gateway
# of its own, so the whole benchmark takes about as long as one run.
#
#   bash bench/batch_demo.sh [ITEMS]      (default 100, at least 20)
#   BUILD_DIR=build-x ENGINES=fetcher bash bench/batch_demo.sh 30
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
engines=${ENGINES:-browser fetcher}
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
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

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
hwm_own() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

now() { date +%s.%N; }

# One batch with one engine, in a folder of its own; its figures go to DIR/result.
run_engine() {
  local engine=$1 dir=$tmp/$1
  local config=$dir/config work=$dir/work password port gateway batch
  mkdir -p "$config/Scenegrab" "$work"
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')

  setsid "$bin/demo-gateway" --port 0 --port-file "$dir/port" --password "$password" --log "$dir/requests.log" \
    >"$dir/gateway.out" 2>"$dir/gateway.err" &
  gateway=$!
  run_gateway=$gateway
  # This run's programs end with it, however it ends.
  trap 'for g in ${run_batch:-} ${run_gateway:-}; do kill -TERM -- "-$g" 2>/dev/null || true; done' EXIT
  trap 'exit 130' INT TERM
  for _ in $(seq 1 200); do
    [ -s "$dir/port" ] && break
    sleep 0.05
  done
  port=$(cat "$dir/port")
  cat >"$config/Scenegrab/hosts.ini" <<EOF
[Gateways]
EDC=edcimswww.localhost:$port
[Pages]
ResetPageUrl=http://landsat7.localhost:$port
EOF
  export XDG_CONFIG_HOME=$config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache
  printf '%s\n' "$password" | "$bin/scenegrab-batch" --login EDC demo >/dev/null 2>&1
  # One scene more than measured, so the program is still running (on the last
  # one) when the memory is read after the measured items.
  "$bin/demo-gateway" --write-listing "$work/EOS Data Gateway Listing.htm" --centre EDC --version 3.6.2 \
    --scenes "$((items + 1))" --port "$port"

  local start end status=0 index last_seen=0 last_change tree peak=0 hwm=0 mem20= mem_end= t
  start=$(now)
  setsid "$bin/scenegrab-batch" --engine "$engine" "$work" >"$dir/batch.out" 2>&1 &
  batch=$!
  run_batch=$batch
  : >"$dir/times"
  last_change=$(now)
  while kill -0 "$batch" 2>/dev/null; do
    tree=$(rss_of_tree "$batch")
    [ "$tree" -gt "$peak" ] && peak=$tree
    t=$(hwm_own "$batch")
    [ "${t:-0}" -gt "$hwm" ] && hwm=$t
    if [ -s "$work/lastfile" ]; then
      index=$(tr -dc '0-9' <"$work/lastfile")
      if [ -n "$index" ] && [ "$index" -ne "$last_seen" ]; then
        t=$(now)
        [ "$index" -le "$items" ] && echo "$index $t" >>"$dir/times"
        last_seen=$index
        last_change=$t
        if [ "$index" -ge 20 ] && [ -z "$mem20" ]; then
          mem20="$(rss_own "$batch") $(rss_of_tree "$batch")"
        fi
        if [ "$index" -ge "$items" ] && [ -z "$mem_end" ]; then
          mem_end="$(rss_own "$batch") $(rss_of_tree "$batch")"
        fi
        echo "$index" >"$dir/progress"
      fi
    fi
    if awk -v a="$(now)" -v b="$last_change" -v l="$stall_limit" 'BEGIN { exit !(a - b > l) }'; then
      echo "$engine: no progress for $stall_limit s; stopping." >&2
      tail -20 "$dir/batch.out" >&2
      kill -TERM -- "-$batch" 2>/dev/null || true
      status=1
      break
    fi
    sleep 0.2
  done
  wait "$batch" || status=$?
  end=$(now)
  kill -TERM -- "-$gateway" 2>/dev/null || true
  wait "$gateway" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "$engine: scenegrab-batch ended with $status" >&2
    tail -20 "$dir/batch.out" >&2
    return 1
  fi
  {
    echo "start $start"
    echo "end $end"
    echo "images $(find "$work" -maxdepth 1 -name '*.jpg' -size +0 | wc -l)"
    echo "mem20 $mem20"
    echo "memend $mem_end"
    echo "peak $peak"
    echo "hwm $hwm"
  } >"$dir/result"
}

echo "Batch of $items items against the demo gateway on 127.0.0.1, engines: $engines ($bin/scenegrab-batch)"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}
for engine in $engines; do
  mkdir -p "$tmp/$engine"
  run_engine "$engine" &
  pids+=($!)
done
failed=0
while :; do
  line=
  running=0
  for engine in $engines; do
    line+="  $engine: item $(cat "$tmp/$engine/progress" 2>/dev/null || echo 0) of $((items + 1))"
  done
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=1; done
  printf '\r%s' "$line"
  [ "$running" -eq 0 ] && break
  sleep 1
done
echo
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
pids=()
[ "$failed" -eq 0 ] || exit 1

# 500 + 500 ms around "Browse Complete...", 1500 + 1500 + 1000 ms in the fetch,
# and WaitSeconds(1), which ends on the next whole second: up to 1 s.
prescribed=6.0
for engine in $engines; do
  dir=$tmp/$engine
  get() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print }' "$dir/result"; }
  echo "engine $engine:"
  awk -v start="$(get start)" -v end="$(get end)" -v items="$items" -v images="$(get images)" -v p="$prescribed" \
      -v mem20="$(get mem20)" -v memend="$(get memend)" -v peak="$(get peak)" -v hwm="$(get hwm)" '
    { idx[NR] = $1; t[NR] = $2 }
    END {
      n = NR
      printf "  images saved:               %d of %d\n", images, items + 1
      printf "  whole run:                  %.1f s (start-up included)\n", end - start
      if (n >= 2) {
        # Steady state: from the first item written to the last.
        per = (t[n] - t[1]) / (idx[n] - idx[1])
        for (i = 2; i <= n; i++) d[i - 1] = (t[i] - t[i - 1]) / (idx[i] - idx[i - 1])
        m = n - 1
        for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (d[j] < d[i]) { x = d[i]; d[i] = d[j]; d[j] = x }
        printf "  first item done after:      %.1f s\n", t[1] - start
        printf "  time per item (steady):     %.2f s   median %.2f s, min %.2f s, max %.2f s\n", per, d[int((m + 1) / 2)], d[1], d[m]
        printf "  ratio to the prescribed %.1f s per item: %.3f\n", p, per / p
      }
      split(mem20, a, " "); split(memend, b, " ")
      printf "  resident memory after 20 items:  scenegrab-batch %.1f MB, whole process tree %.1f MB\n", a[1] / 1024, a[2] / 1024
      printf "  resident memory after %d items: scenegrab-batch %.1f MB, whole process tree %.1f MB\n", items, b[1] / 1024, b[2] / 1024
      printf "  peak resident memory:            scenegrab-batch %.1f MB, whole process tree %.1f MB (sampled every 0.2 s)\n", hwm / 1024, peak / 1024
    }' "$dir/times"
done
if [ -s "$tmp/browser/result" ] && [ -s "$tmp/fetcher/result" ]; then
  b=$(awk '$1 == "peak" { print $2 }' "$tmp/browser/result")
  f=$(awk '$1 == "peak" { print $2 }' "$tmp/fetcher/result")
  awk -v b="$b" -v f="$f" 'BEGIN {
    printf "peak of the whole process tree, fetcher against browser: %.1f MB / %.1f MB = %.3f (the browser engine takes %.1f times the memory)\n", f / 1024, b / 1024, f / b, b / f }'
fi
