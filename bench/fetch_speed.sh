#!/usr/bin/env bash
# The STAC browse-image fetch of scenegrab-batch (--jobs 1, and --jobs 8
# --pace 0) side by side with wget, curl (sequential and --parallel
# --parallel-max 8) and aria2c (-j1, -j8), over 300 distinct ~60 KB JPEGs on a
# local keep-alive server that delays each answer by 0, 50 and 150 ms.
# Prints each tool's seconds (min/median/max of REPEATS runs) and the ratio of
# scenegrab's median to each peer's.
#   bench/fetch_speed.sh BUILD_DIR      (LATENCIES="0 50 150" REPEATS=3 COUNT=300)
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
latencies=${LATENCIES:-"0 50 150"}
repeats=${REPEATS:-3}
count=${COUNT:-300}
batch=$build/src/cli/scenegrab-batch
[ -x "$batch" ] || batch=$(find "$build" -name scenegrab-batch -type f -perm -u+x | head -1)
maker=$build/bin/bench/bench_fetch_images
command -v aria2c >/dev/null && command -v wget >/dev/null || bash "$here/../scripts/install-deps.sh" aria2 wget

work=$(mktemp -d)
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

median() { sort -n | awk '{a[NR]=$1} END {printf "%.3f %.3f %.3f\n", a[1], a[int((NR+1)/2)], a[NR]}'; }
seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s.%N); echo "$t1 - $t0" | bc; }

declare -A runs med
for latency in $latencies; do
  rm -rf "$work/site" "$work/port"; mkdir -p "$work/site/images"
  python3 "$here/fetch_server.py" "$work/site/images" "$latency" "$work/port" & server_pid=$!
  while [ ! -s "$work/port" ]; do sleep 0.05; done
  base="http://127.0.0.1:$(cat "$work/port")"
  "$maker" "$work/site" "$base" "$count"
  for n in $(seq 1 "$count"); do echo "$base/$n.jpg"; done > "$work/urls"
  { for n in $(seq 1 "$count"); do echo "url = \"$base/$n.jpg\""; echo "output = \"$n.jpg\""; done; } > "$work/curl.cfg"
  runs=()
  for r in $(seq 1 "$repeats"); do
    fresh() { rm -rf "$work/out"; mkdir -p "$work/out"; cp "$work/site/stac-items.geojson" "$work/out/"; }
    fresh; runs[sg_j1]+="$(seconds "$batch" --pace 0 --jobs 1 "$work/out") "
    n=$(ls "$work/out" | grep -c 'scene.*\.jpg$' || true); [ "$n" = "$count" ] || echo "scenegrab --jobs 1 saved $n" >&2
    fresh; runs[sg_j8]+="$(seconds "$batch" --pace 0 --jobs 8 "$work/out") "
    n=$(ls "$work/out" | grep -c 'scene.*\.jpg$' || true); [ "$n" = "$count" ] || echo "scenegrab --jobs 8 saved $n" >&2
    fresh; runs[wget]+="$(seconds wget -q -P "$work/out" -i "$work/urls") "
    fresh; runs[curl]+="$(cd "$work/out" && seconds curl -s -K "$work/curl.cfg") "
    fresh; runs[curl_p8]+="$(cd "$work/out" && seconds curl -s --parallel --parallel-max 8 -K "$work/curl.cfg") "
    fresh; runs[aria_j1]+="$(seconds aria2c -q -j1 -x1 --dir "$work/out" -i "$work/urls") "
    fresh; runs[aria_j8]+="$(seconds aria2c -q -j8 -x1 --dir "$work/out" -i "$work/urls") "
  done
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
  echo "latency ${latency} ms, ${count} images, ${repeats} runs: seconds min/median/max"
  med=()
  for tool in sg_j1 sg_j8 wget curl curl_p8 aria_j1 aria_j8; do
    read -r lo mid hi < <(tr ' ' '\n' <<<"${runs[$tool]}" | grep . | median)
    med[$tool]=$mid
    printf '  %-8s %8s %8s %8s\n' "$tool" "$lo" "$mid" "$hi"
  done
  for pair in "sg_j1 wget" "sg_j1 curl" "sg_j1 aria_j1" "sg_j8 curl_p8" "sg_j8 aria_j8"; do
    set -- $pair
    printf '  %s / %s = %.2f\n' "$1" "$2" "$(echo "${med[$1]} / ${med[$2]}" | bc -l)"
  done
done
