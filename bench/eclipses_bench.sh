#!/bin/sh
# The eclipses report as a process: a year's eclipses with the local circumstances at a place
# (the 2024 tables, Dallas), as text and as csv, in one hyperfine run. Prints the mean times and
# whether they keep within the 20 ms the report is held to; the built-in 1991 year's global list
# is run beside them.
#
#   bench/eclipses_bench.sh [path/to/deskeph]     (default: build-bench/deskeph, then build/deskeph)
set -eu
cd "$(dirname "$0")/.."
. bench/program_path.sh
command -v hyperfine > /dev/null 2>&1 || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

local_text="$binary eclipses --year 2024 --lat 32.78 --lon -96.8"
local_csv="$binary eclipses --year 2024 --lat 32.78 --lon -96.8 --format csv"
global="$binary eclipses"
echo "eclipses: $($local_csv | grep -c ',\(solar\|lunar\),')"

hyperfine -N --warmup 20 --runs "${RUNS:-200}" --export-json "$work/times.json" \
  -n local-text "$local_text" -n local-csv "$local_csv" -n global-1991 "$global"
python3 - "$work/times.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print("%-12s mean %.2f ms  max %.2f ms  %s" % (r["command"], r["mean"] * 1e3, r["max"] * 1e3,
                                                 "within 20 ms" if r["mean"] < 0.020 else "OVER 20 ms"))
PY
