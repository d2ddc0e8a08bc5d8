#!/bin/sh
# The three pictures as processes, in one hyperfine run: the planets' year at 50 N (held to
# 100 ms), tonight's sky at 50 N (held to 20 ms) and the map of the total eclipse of 2024 Apr 8
# with an observer (held to 50 ms). Prints the mean times and whether each keeps to its bound.
#
#   bench/pictures_bench.sh [path/to/deskeph]     (default: build-bench/deskeph, then build/deskeph)
set -eu
cd "$(dirname "$0")/.."
. bench/program_path.sh
command -v hyperfine > /dev/null 2>&1 || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # no DE.DFT here: the built-in values, then the options

planets="$binary planets --format svg --lat 50 --lon 0 --zone 0"
sky="$binary skychart --lat 50 --lon 10 --zone 1"
map="$binary eclipses --year 2024 --start 2024-04-08 --days 1 --format svg --lat 32.78 --lon -96.8 --zone -5"
echo "bytes: planets $($planets | wc -c), skychart $($sky | wc -c), map $($map | wc -c)"

hyperfine -N --warmup 10 --runs "${RUNS:-50}" --export-json "$work/times.json" \
  -n planets-year "$planets" -n skychart "$sky" -n eclipse-map "$map"
python3 - "$work/times.json" <<'PY'
import json, sys
bounds = {"planets-year": 0.100, "skychart": 0.020, "eclipse-map": 0.050}
for r in json.load(open(sys.argv[1]))["results"]:
    bound = bounds[r["command"]]
    print("%-13s mean %6.2f ms  max %6.2f ms  %s" % (r["command"], r["mean"] * 1e3, r["max"] * 1e3,
                                                   "within %d ms" % (bound * 1e3) if r["mean"] <= bound
                                                   else "OVER %d ms" % (bound * 1e3)))
PY
