#!/bin/sh
# The sky from a place as processes, in one hyperfine run: tonight at 40 N (held to 10 ms), and
# a year of the Moon's exact rise and set at 52.5 N, 13.4 E beside the Swiss Ephemeris
# command-line tool (Debian package swetest) finding the same 365 rises and sets (held to 0.5
# of its time). Prints the mean times and the ratio.
#
#   bench/sky_bench.sh [path/to/deskeph]     (default: build-bench/deskeph, then build/deskeph)
set -eu
cd "$(dirname "$0")/.."
. bench/program_path.sh
command -v hyperfine > /dev/null 2>&1 || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 1; }
command -v swetest > /dev/null 2>&1 || { echo "swetest is needed (Debian package swetest)" >&2; exit 1; }
ephe=/usr/share/libswe/ephe

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # no DE.DFT here: the built-in values, then the options

tonight="$binary tonight --lat 40 --lon -90 --zone -6 --start 1991-12-10"
moon="$binary riseset MOON --exact --lat 52.5 --lon 13.4 --zone 0 --start 1991-01-01 --lines 365"
swiss="swetest -rise -b1.1.1991 -p1 -n365 -geopos13.4,52.5,0 -edir$ephe"
echo "rows: deskeph $($moon | grep -c '^ 1991') days, swetest $($swiss | grep -c '^rise') lines"

hyperfine -N --warmup 10 --runs "${RUNS:-100}" --export-json "$work/times.json" \
  -n tonight "$tonight" -n moon-exact "$moon" -n swetest-rise "$swiss"
python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
print("tonight: %.2f ms (at most 10)" % (results["tonight"] * 1000))
print("riseset MOON --exact / swetest -rise: %.3f (at most 0.5)" % (results["moon-exact"] / results["swetest-rise"]))
PY
