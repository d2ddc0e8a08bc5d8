#!/bin/sh
# The whole program with the tables of another year against the built-in 1991 tables, side by
# side: each run starts the program, reads its year (2027: the year file, read and checked),
# writes a 400-line apparent-place report of Mars (F3 F1, one line a day from half a day into the
# span) with the screen into /dev/null, and quits. Prints hyperfine's comparison and the peak
# memory of each (GNU time).
#
#   bench/year_bench.sh [path/to/deskeph] [YEAR]   (default: build-bench/deskeph, then build/deskeph; 2027)
set -eu
cd "$(dirname "$0")/.."
year=${2:-2027}
. bench/program_path.sh
command -v hyperfine > /dev/null 2>&1 || { echo "needs hyperfine" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The first date of the year's span, from --version: "(JD 2461389.5 to ...".
first() { "$binary" --version --year "$1" | sed -n 's/.*(JD \([0-9.]*\) to.*/\1/p'; }
for y in 1991 "$year"; do
  mkdir -p "$work/$y"
  start=$(awk -v f="$(first "$y")" 'BEGIN { printf "%.1f", f + 0.5 }')
  printf '%-19s%13.5f\n%-19s%13.5f\n%-19s%13.5f\n%-19s%13.5f\n%-23s%3d\n%-23s%3d\n' \
    'Start date' "$start" 'Latitude' 40.0 'Longitude' -90.0 'Interval' 1.0 'Lines' 400 'Time zone' -6 \
    > "$work/$y/DE.DFT"
  printf '\033OR\033OPMARS\n\n\033[21~' > "$work/$y/keys"
  cat > "$work/run$y.sh" <<SCRIPT
#!/bin/sh
cd "$work/$y" && exec "$binary" --year $y < keys > /dev/null
SCRIPT
  chmod +x "$work/run$y.sh"
  rows=$(cd "$work/$y" && "$binary" --year "$y" < keys | grep -c '^24[0-9]\{5\}\.[0-9]\{5\}  ' || true)
  echo "$y: $rows table rows from JD $start"
done

hyperfine -N --warmup 50 --runs 1000 "$work/run1991.sh" "$work/run$year.sh"

if [ -x /usr/bin/time ]; then
  for y in 1991 "$year"; do
    echo "$y: $(/usr/bin/time -v "$work/run$y.sh" 2>&1 >/dev/null | grep 'Maximum resident set size')"
  done
else
  echo "no /usr/bin/time: peak memory not measured"
fi
