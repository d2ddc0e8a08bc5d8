#!/bin/sh
# The occultations and transits reports as processes: a year's occultations of the planets and
# the stars brighter than 4.5 with the local circumstances at a place (the 2024 tables,
# Frankfurt), as text and csv, and a year's transits (2019) with the local circumstances, in one
# hyperfine run. Prints the mean times and whether they keep within the 50 ms and 10 ms the
# reports are held to.
#
#   bench/occultations_bench.sh [path/to/deskeph]     (default: build-bench/deskeph, then build/deskeph)
set -eu
cd "$(dirname "$0")/.."
. bench/program_path.sh
command -v hyperfine > /dev/null 2>&1 || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

place="--lat 50.11 --lon 8.68 --height 100"
occultations_text="$binary occultations --year 2024 $place"
occultations_csv="$binary occultations --year 2024 $place --format csv"
transits_csv="$binary transits --year 2019 $place --format csv"
echo "occultations: $($occultations_csv | tail -n +2 | wc -l), transits: $($transits_csv | tail -n +2 | wc -l)"

hyperfine -N --warmup 20 --runs "${RUNS:-200}" --export-json "$work/times.json" \
  -n occultations-text "$occultations_text" -n occultations-csv "$occultations_csv" -n transits-csv "$transits_csv"
python3 - "$work/times.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    limit = 0.010 if r["command"].startswith("transits") else 0.050
    print("%-18s mean %.2f ms  max %.2f ms  %s" % (r["command"], r["mean"] * 1e3, r["max"] * 1e3,
                                                 "within %.0f ms" % (limit * 1e3) if r["mean"] < limit
                                                 else "OVER %.0f ms" % (limit * 1e3)))
PY
