#!/usr/bin/env bash
# Memory of the STAC folder modes: `scenegrab-batch --list` and `--export-csv`
# on a folder whose stac-items.geojson holds ITEMS items (default 50 000)
# shaped like the Landsat Collection 2 items of a public STAC API (about 20
# assets, a footprint, links); reports each mode's peak resident memory
# (/usr/bin/time) as a ratio to the file's size, min/median/max over RUNS runs.
#
#   bash bench/stac_memory.sh [ITEMS]
#   BUILD_DIR=build-x RUNS=5 bash bench/stac_memory.sh 50000
set -euo pipefail
cd "$(dirname "$0")/.."

items=${1:-50000}
runs=${RUNS:-3}
build=${BUILD_DIR:-build}
bin=$build/bin
if [ ! -x "$bin/scenegrab-batch" ]; then
  echo "$bin/scenegrab-batch is missing: build first (cmake -S . -B $build && cmake --build $build -j)" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "/usr/bin/time is missing (apt-get install time)" >&2
  exit 1
fi
bin=$(cd "$bin" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/scenegrab-stac-memory.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config/Scenegrab" "$tmp/work"
export XDG_CONFIG_HOME=$tmp/config
file=$tmp/work/stac-items.geojson

python3 - "$file" "$items" <<'PY'
import json, random, sys
path, count = sys.argv[1], int(sys.argv[2])
random.seed(7)
bands = ["coastal", "blue", "green", "red", "nir08", "swir16", "swir22", "lwir11", "qa_pixel", "qa_radsat",
         "qa_aerosol", "atran", "cdist", "drad", "urad", "trad", "emis", "emsd"]
with open(path, "w") as out:
    out.write('{"type":"FeatureCollection","scenegrab:search":{"bbox":[-123,36,-120,39]},"features":[')
    for i in range(count):
        p, r = 40 + i % 7, 30 + (i // 7) % 6
        day = f"{2000 + i % 24:04d}-{1 + i % 12:02d}-{1 + i % 28:02d}"
        scene = f"LE07_L2SP_{p:03d}{r:03d}_{day.replace('-', '')}_20200918_02_T1"
        base = f"https://landsatlook.usgs.gov/data/collection02/level-2/standard/etm/{day[:4]}/{p:03d}/{r:03d}/{scene}/{scene}"
        lon, lat = -122 + random.random(), 37 + random.random()
        ring = [[lon, lat], [lon + 2.1, lat + 0.3], [lon + 1.7, lat + 2.2], [lon - 0.4, lat + 1.9], [lon, lat]]
        assets = {
            "thumbnail": {"href": base + "_thumb_small.jpeg", "type": "image/jpeg", "title": "Thumbnail image",
                          "roles": ["thumbnail"]},
            "reduced_resolution_browse": {"href": base + "_thumb_large.jpeg", "type": "image/jpeg",
                                          "title": "Reduced resolution browse image", "roles": ["overview"]},
            "mtl.json": {"href": base + "_MTL.json", "type": "application/json", "roles": ["metadata"]},
        }
        for band in bands:
            assets[band] = {"href": f"{base}_SR_{band.upper()}.TIF",
                            "type": "image/tiff; application=geotiff; profile=cloud-optimized",
                            "title": f"{band} band", "roles": ["data", "reflectance"], "raster:bands": [
                                {"data_type": "uint16", "scale": 2.75e-05, "offset": -0.2, "nodata": 0}]}
        item = {
            "type": "Feature", "stac_version": "1.0.0",
            "stac_extensions": ["https://stac-extensions.github.io/eo/v1.0.0/schema.json",
                                "https://landsat.usgs.gov/stac/landsat-extension/v1.1.1/schema.json"],
            "id": scene, "collection": "landsat-c2-l2",
            "bbox": [lon - 0.4, lat, lon + 2.1, lat + 2.2],
            "geometry": {"type": "Polygon", "coordinates": [ring]},
            "properties": {"datetime": day + "T18:32:11.402Z", "platform": "landsat-7", "instruments": ["etm"],
                           "eo:cloud_cover": round(random.random() * 100, 2), "view:sun_azimuth": 140.2,
                           "view:sun_elevation": 30.1, "landsat:wrs_type": "2", "landsat:wrs_path": f"{p:03d}",
                           "landsat:wrs_row": f"{r:03d}", "landsat:collection_category": "T1",
                           "landsat:scene_id": "LE7" + scene[10:16] + "2000015EDC00"},
            "assets": assets,
            "links": [{"rel": "self", "href": f"https://stac.example/collections/landsat-c2-l2/items/{scene}"},
                      {"rel": "collection", "href": "https://stac.example/collections/landsat-c2-l2"}],
        }
        out.write(("," if i else "") + json.dumps(item))
    out.write("]}")
PY
size=$(stat -c %s "$file")

peak() {  # peak resident memory in bytes of one run of the command
  /usr/bin/time -f "%M" -o "$tmp/rss" "$@" >/dev/null 2>"$tmp/err" || { cat "$tmp/err" >&2; exit 1; }
  echo $(( $(tail -1 "$tmp/rss") * 1024 ))
}

echo "stac-items.geojson of $items items: $size bytes; peak resident memory over $runs runs"
for mode in list export-csv; do
  figures=()
  for ((i = 0; i < runs; i++)); do
    if [ "$mode" = list ]; then
      figures+=("$(peak "$bin/scenegrab-batch" --list "$tmp/work")")
    else
      figures+=("$(peak "$bin/scenegrab-batch" --export-csv "$tmp/scenes.csv" "$tmp/work")")
    fi
  done
  python3 - "$mode" "$size" "${figures[@]}" <<'PY'
import statistics, sys
mode, size, figures = sys.argv[1], int(sys.argv[2]), sorted(int(f) for f in sys.argv[3:])
ratio = lambda b: b / size
print(f"  --{mode:<10} min {figures[0]/2**20:7.1f} MiB ({ratio(figures[0]):.2f}x)  "
      f"median {statistics.median(figures)/2**20:7.1f} MiB ({ratio(statistics.median(figures)):.2f}x)  "
      f"max {figures[-1]/2**20:7.1f} MiB ({ratio(figures[-1]):.2f}x)")
PY
done
