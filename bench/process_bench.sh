#!/bin/sh
# The whole program as a process: started from a script that runs a 400-line apparent-place
# report of Mars (F3 F1, one line a day from 2448241.0) with the screen into /dev/null, and quits.
# Prints the wall time (hyperfine when installed, else a loop of runs) and the peak memory
# (GNU time when installed).
#
#   bench/process_bench.sh [path/to/deskeph]     (default: build-bench/deskeph, then build/deskeph)
set -eu
cd "$(dirname "$0")/.."
. bench/program_path.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The defaults file: start date, latitude, longitude, interval (columns 20-32), lines, time zone
# (columns 24-26).
printf '%-19s%13.5f\n%-19s%13.5f\n%-19s%13.5f\n%-19s%13.5f\n%-23s%3d\n%-23s%3d\n' \
  'Start date' 2448241.0 'Latitude' 40.0 'Longitude' -90.0 'Interval' 1.0 'Lines' 400 'Time zone' -6 \
  > "$work/DE.DFT"
printf '\033OR\033OPMARS\n\n\033[21~' > "$work/keys"
cat > "$work/run.sh" <<EOF
#!/bin/sh
cd "$work" && exec "$binary" < keys > /dev/null
EOF
chmod +x "$work/run.sh"

rows=$(cd "$work" && "$binary" < keys | grep -c '^2448' || true)
echo "process benchmark: $binary, $rows table rows"

if command -v hyperfine > /dev/null 2>&1; then
  hyperfine -N --warmup 50 --runs 1000 "$work/run.sh"
else
  runs=200
  start=$(date +%s%N)
  i=0
  while [ $i -lt $runs ]; do "$work/run.sh"; i=$((i + 1)); done
  end=$(date +%s%N)
  echo "mean wall time over $runs runs: $(( (end - start) / runs / 1000 )) microseconds (including the loop)"
fi

if [ -x /usr/bin/time ]; then
  /usr/bin/time -v "$work/run.sh" 2>&1 >/dev/null | grep 'Maximum resident set size'
else
  echo "no /usr/bin/time: peak memory not measured"
fi
