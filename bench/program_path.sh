# Sourced by the process benchmarks after `cd` to the checkout: sets $binary to the absolute path
# of the program given as $1, else build-bench/deskeph, else build/deskeph, and stops when there
# is none.
binary=${1:-}
if [ -z "$binary" ]; then
  if [ -x build-bench/deskeph ]; then binary=build-bench/deskeph; else binary=build/deskeph; fi
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
[ -x "$binary" ] || { echo "no program at $binary: run make build first" >&2; exit 1; }
