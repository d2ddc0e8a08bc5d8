#!/bin/sh
# The events report as a process: a whole year's phenomena, all groups, then each group alone, on
# the built-in 1991 tables and on the 2027 year file; csv to /dev/null. Prints hyperfine's median
# of each and checks the whole year against its budget of 25 ms.
#
#   bench/events_bench.sh [path/to/deskeph]     (default: build-bench/deskeph, then build/deskeph)
set -eu
cd "$(dirname "$0")/.."
. bench/program_path.sh
command -v hyperfine > /dev/null 2>&1 || { echo "needs hyperfine (Debian package hyperfine)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

set -- -n "all 1991" "$binary events --format csv" -n "all 2027" "$binary events --year 2027 --format csv"
for group in phases seasons apsides planets moon eclipses stars occultations transits; do
  set -- "$@" -n "$group" "$binary events --only $group --format csv"
done
hyperfine -N --warmup 20 --runs "${RUNS:-200}" --export-json "$work/times.json" --output null "$@" > /dev/null
/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print("%-10s median %6.2f ms  (mean %6.2f, min %6.2f, max %6.2f)" % (
        r["command"], 1e3 * r["median"], 1e3 * r["mean"], 1e3 * r["min"], 1e3 * r["max"]))
worst = max(r["median"] for r in results if r["command"].startswith("all"))
print("whole year, all groups: %.2f ms median (budget 25 ms)" % (1e3 * worst))
sys.exit(0 if worst <= 0.025 else 1)
PY
