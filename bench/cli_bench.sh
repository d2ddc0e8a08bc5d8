#!/bin/sh
# The command line as a process, side by side in one hyperfine run: 400 apparent places of Mars
# (one a day from JD 2448241.0 TDT) as text and as csv, and the Swiss Ephemeris command-line tool
# (Debian package swetest) computing the same 400 apparent places, and the text of one place for
# the cost of the process itself. Prints the mean times, the cost of a line in the process and
# the two ratios the command line is held to: deskeph / swetest (at most 0.3) and csv / text (at
# most 1.0).
#
#   bench/cli_bench.sh [path/to/deskeph]     (default: build-bench/deskeph, then build/deskeph)
set -eu
cd "$(dirname "$0")/.."
. bench/program_path.sh
command -v hyperfine > /dev/null 2>&1 || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 1; }
command -v swetest > /dev/null 2>&1 || { echo "swetest is needed (Debian package swetest)" >&2; exit 1; }
ephe=/usr/share/libswe/ephe

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # no DE.DFT here: the built-in values, then the options

one="$binary apparent MARS --start 2448241 --lines 1"
text="$binary apparent MARS --start 2448241 --lines 400"
csv="$binary apparent MARS --start 2448241 --lines 400 --format csv"
swiss="swetest -bj2448241 -p4 -n400 -s1 -fJPADR -head -edir$ephe"
echo "rows: text $($text | grep -c '^24') csv $($csv | grep -c '^24') swetest $($swiss | grep -c '^24')"

hyperfine -N --warmup 30 --runs "${RUNS:-500}" --export-json "$work/times.json" \
  -n one "$one" -n text "$text" -n csv "$csv" -n swetest "$swiss"
python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
print("a line of text in the process: %.2f us" % ((results["text"] - results["one"]) / 399 * 1e6))
print("a line of csv in the process:  %.2f us" % ((results["csv"] - results["one"]) / 399 * 1e6))
print("deskeph text / swetest: %.3f" % (results["text"] / results["swetest"]))
print("deskeph csv / text:     %.3f" % (results["csv"] / results["text"]))
PY
