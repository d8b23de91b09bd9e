#!/usr/bin/env bash
# Paging benchmark of the STAC search: 20 000 items (100 pages of 200
# realistic items, GET next links) from a local Python server, searched by
# scenegrab-batch --stac-search and by a plain Python urllib loop that follows
# the next links and writes the items. Prints each run's times, and the ratio
# (Scenegrab / Python) as min/median/max.
#   bash bench/stac_paging.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bin=$build/src/cli/scenegrab-batch
[ -x "$bin" ] || bin=$(find "$build" -name scenegrab-batch -type f -perm -u+x | head -1)
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

cat >"$work/server.py" <<'PY'
import http.server, json, sys, urllib.parse
PAGES, PER = 100, 200
def item(i):
    p, r = 10 + i % 220, 10 + i % 240
    return {"type": "Feature", "stac_version": "1.0.0", "id": "LE07_L2SP_%03d%03d_2000%04d_02_T1" % (p, r, i),
            "collection": "landsat-c2-l2", "bbox": [-105.1, 39.2, -102.8, 41.1],
            "geometry": {"type": "Polygon", "coordinates": [[[-104.9, 41.1], [-102.8, 40.7], [-103.1, 39.2],
                                                              [-105.1, 39.6], [-104.9, 41.1]]]},
            "properties": {"datetime": "2000-07-%02dT17:22:%02dZ" % (1 + i % 28, i % 60), "platform": "landsat-7",
                           "instruments": ["etm"], "eo:cloud_cover": (i * 37) % 100, "landsat:wrs_path": p,
                           "landsat:wrs_row": r, "proj:epsg": 32613, "view:sun_azimuth": 131.5,
                           "view:sun_elevation": 61.2},
            "assets": {k: {"href": "http://127.0.0.1/data/%d/%s.TIF" % (i, k), "type": "image/tiff",
                           "roles": ["data"], "title": k} for k in
                       ["red", "green", "blue", "nir08", "swir16", "swir22", "qa_pixel", "qa_radsat"]}
                      | {"thumbnail": {"href": "http://127.0.0.1/thumb/%d.jpg" % i, "type": "image/jpeg",
                                       "roles": ["thumbnail"]},
                         "reduced_resolution_browse": {"href": "http://127.0.0.1/browse/%d.jpg" % i,
                                                       "type": "image/jpeg", "roles": ["overview"]}},
            "links": [{"rel": "self", "href": "http://127.0.0.1/items/%d" % i},
                      {"rel": "collection", "href": "http://127.0.0.1/collections/landsat-c2-l2"}]}
pages = []
for n in range(PAGES):
    links = [{"rel": "next", "href": "/api/search?page=%d" % (n + 1), "method": "GET"}] if n + 1 < PAGES else []
    pages.append(json.dumps({"type": "FeatureCollection", "stac_version": "1.0.0",
                             "features": [item(n * PER + k) for k in range(PER)], "links": links}).encode())
class H(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a): pass
    def answer(self):
        q = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
        body = pages[int(q.get("page", ["0"])[0])]
        self.send_response(200)
        self.send_header("Content-Type", "application/geo+json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self): self.answer()
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.answer()
s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), H)
print(s.server_address[1], flush=True)
s.serve_forever()
PY
cat >"$work/loop.py" <<'PY'
import json, sys, urllib.request, urllib.parse
url, out = sys.argv[1], sys.argv[2]
items = []
while url:
    page = json.load(urllib.request.urlopen(url))
    items.extend(page["features"])
    nxt = [l for l in page.get("links", []) if l.get("rel") == "next"]
    url = urllib.parse.urljoin(url, nxt[0]["href"]) if nxt else None
with open(out, "w") as f:
    json.dump({"type": "FeatureCollection", "features": items}, f)
PY
python3 "$work/server.py" >"$work/port" &
server=$!
while [ ! -s "$work/port" ]; do sleep 0.1; done
port=$(cat "$work/port")
api=http://127.0.0.1:$port/api/search
mkdir -p "$work/sg"
now() { date +%s.%N; }
ratios=()
for run in $(seq "$runs"); do
  t0=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$bin" --stac-search "$api" "$work/sg" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
  t1=$(now)
  python3 "$work/loop.py" "$api" "$work/py.json"
  t2=$(now)
  sg=$(echo "$t1 - $t0" | bc -l); py=$(echo "$t2 - $t1" | bc -l)
  ratio=$(echo "$sg / $py" | bc -l)
  ratios+=("$ratio")
  printf 'run %d: scenegrab %.2f s (max RSS %d MB), python %.2f s, ratio %.3f\n' "$run" "$sg" $(( $(cat "$work/rss") / 1024 )) "$py" "$ratio"
done
grep -c '"id"' "$work/sg/stac-items.geojson" >/dev/null
sorted=$(printf '%s\n' "${ratios[@]}" | sort -g)
min=$(echo "$sorted" | head -1); max=$(echo "$sorted" | tail -1)
median=$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
printf 'ratio scenegrab/python over %d runs: min %.3f, median %.3f, max %.3f\n' "$runs" "$min" "$median" "$max"
