#!/usr/bin/env bash
# Waiting benchmark: the processor time a batch uses while it only waits. The
# demo gateway answers "Browse Completed" for every browse-product page, so
# scenegrab-batch keeps waiting (1 s, then 15 s) and loading the reset page
# again. For each engine (the embedded browser, and the URL fetcher standing
# in for it) it reports the CPU seconds of the program's whole process tree
# (the browser engine's processes included) over SECONDS of that waiting,
# and the share of one core that is: CPU time against the wall time measured
# in the same run. The demo gateway's own time is not counted.
#
#   bash bench/wait_cpu.sh [SECONDS]      (default 20)
#   BUILD_DIR=build-x ENGINES=fetcher bash bench/wait_cpu.sh
#
# It needs a built tree (build/ by default) with scenegrab-batch and demo-gateway.
# Everything it writes goes to a temporary folder that it removes at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
engines=${ENGINES:-browser fetcher}
build=${BUILD_DIR:-build}
bin=$build/bin
for p in scenegrab-batch demo-gateway; do
  if [ ! -x "$bin/$p" ]; then
    echo "$bin/$p is missing: build first (cmake -S . -B $build && cmake --build $build -j)" >&2
    exit 1
  fi
done
ticks=$(getconf CLK_TCK)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/scenegrab-wait.XXXXXX")
groups=()
cleanup() {
  for g in "${groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# "PID TICKS" for a process and each of its descendants (user + system time).
tree_ticks() {
  local root=$1 pid
  awk -v p="$root" '{ sub(/^.*\) /, ""); print p, $12 + $13 }' "/proc/$root/stat" 2>/dev/null || true
  for pid in $(cat /proc/"$root"/task/*/children 2>/dev/null || true); do tree_ticks "$pid"; done
}

now() { date +%s.%N; }

# One waiting batch with one engine; prints "CPU_SECONDS WALL_SECONDS".
measure() {
  local engine=$1 dir=$tmp/$1
  local config=$dir/config work=$dir/work password port gateway batch start end
  mkdir -p "$config/Scenegrab" "$work"
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  setsid "$bin/demo-gateway" --port 0 --port-file "$dir/port" --password "$password" --completed 1000000 \
    >"$dir/gateway.out" 2>&1 &
  gateway=$!
  groups+=("$gateway")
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
  "$bin/demo-gateway" --write-listing "$work/EOS Data Gateway Listing.htm" --centre EDC --version 3.6.2 \
    --scenes 1 --port "$port"

  setsid "$bin/scenegrab-batch" --engine "$engine" "$work" >"$dir/batch.out" 2>&1 &
  batch=$!
  groups+=("$batch")
  # Measured from the second busy wait on: the engine has started and loaded pages.
  for _ in $(seq 1 600); do
    [ "$(grep -c 'Gateway busy' "$dir/batch.out" 2>/dev/null || true)" -ge 2 ] && break
    kill -0 "$batch" 2>/dev/null || { echo "$engine: scenegrab-batch ended early" >&2; cat "$dir/batch.out" >&2; exit 1; }
    sleep 0.1
  done
  tree_ticks "$batch" >"$dir/before"
  start=$(now)
  sleep "$seconds"
  tree_ticks "$batch" >"$dir/after"
  end=$(now)
  kill -TERM -- "-$batch" 2>/dev/null || true
  kill -TERM -- "-$gateway" 2>/dev/null || true
  # Per process: its time now less its time before (0 for one started since).
  awk -v t="$ticks" -v s="$start" -v e="$end" '
    NR == FNR { before[$1] = $2; next }
    { total += $2 - ($1 in before ? before[$1] : 0) }
    END { printf "%.2f %.2f\n", total / t, e - s }' "$dir/before" "$dir/after"
}

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}
echo "Waiting batch against a gateway that answers \"Browse Completed\", $seconds s per engine ($bin/scenegrab-batch)"
for engine in $engines; do
  read -r cpu wall < <(measure "$engine")
  awk -v e="$engine" -v c="$cpu" -v w="$wall" \
    'BEGIN { printf "  %-8s CPU %6.2f s of the process tree in %.1f s: %5.1f %% of one core\n", e, c, w, 100 * c / w }'
done
