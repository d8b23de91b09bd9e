#!/usr/bin/env bash
# --list benchmark: `scenegrab-batch --list` on a listing of SCENES scenes
# (default 10) against `cp` of the same listing, both timed whole by hyperfine
# in the same run; reports the wall and CPU time of each and their ratios.
#
#   bash bench/list_speed.sh [SCENES]
#   BUILD_DIR=build-x RUNS=20 bash bench/list_speed.sh 10
set -euo pipefail
cd "$(dirname "$0")/.."

scenes=${1:-10}
runs=${RUNS:-20}
build=${BUILD_DIR:-build}
bin=$build/bin
for p in scenegrab-batch demo-gateway; do
  if [ ! -x "$bin/$p" ]; then
    echo "$bin/$p is missing: build first (cmake -S . -B $build && cmake --build $build -j)" >&2
    exit 1
  fi
done
if ! command -v hyperfine >/dev/null; then
  echo "hyperfine is missing (apt-get install hyperfine)" >&2
  exit 1
fi
bin=$(cd "$bin" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/scenegrab-list-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config/Scenegrab" "$tmp/work"
export XDG_CONFIG_HOME=$tmp/config
listing="$tmp/work/EOS Data Gateway Listing.htm"
"$bin/demo-gateway" --write-listing "$listing" --centre EDC --version 3.6.2 --scenes "$scenes" --port 8080

hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$tmp/times.json" \
  --command-name list "$bin/scenegrab-batch --list $tmp/work" \
  --command-name cp "cp $tmp/work/EOS\ Data\ Gateway\ Listing.htm $tmp/copy.htm" >"$tmp/hyperfine.out" 2>&1

python3 - "$tmp/times.json" "$scenes" "$(stat -c %s "$listing")" <<'PY'
import json, statistics, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
scenes, size = sys.argv[2], int(sys.argv[3])
lst, cp = results["list"], results["cp"]
def cpu(r): return statistics.median(u + s for u, s in zip(r["user"], r["system"])) if "user" in r and isinstance(r["user"], list) else r["user"] + r["system"]
print(f"--list of {scenes} scenes ({size} bytes) against cp of the same listing, {len(lst['times'])} runs each")
print(f"  --list  wall median {lst['median']*1000:8.1f} ms   CPU {cpu(lst)*1000:7.1f} ms")
print(f"  cp      wall median {cp['median']*1000:8.1f} ms   CPU {cpu(cp)*1000:7.1f} ms")
print(f"  ratio --list / cp:  wall {lst['median']/cp['median']:.1f}   CPU {cpu(lst)/max(cpu(cp),1e-9):.1f}")
PY
