#!/usr/bin/env bash
# Cold start to the first drawn home frame, whole process, headless: the app beside a bare SDL2
# program that loads the same ten pictures and the font and draws one frame. Prints the median
# of RUNS runs of each and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
RUNS=${RUNS:-15}
app="$BUILD/flashcards"
bare="$BUILD/bench/bare_sdl"
[ -x "$app" ] && [ -x "$bare" ] || { echo "bench: build first (make build)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
time_ms() { # runs "$@" once, prints wall milliseconds
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}

# One warm-up run of each so that both read the files from the page cache.
"$app" --headless --script bench/first_frame.script --data-dir "$tmp/d" --cache-dir "$tmp/c" >/dev/null 2>&1
"$bare" resources >/dev/null 2>&1
for _ in $(seq "$RUNS"); do
  rm -rf "$tmp/d"
  time_ms "$app" --headless --script bench/first_frame.script --data-dir "$tmp/d" --cache-dir "$tmp/c" >> "$tmp/app"
  time_ms "$bare" resources >> "$tmp/bare"
done
a=$(median < "$tmp/app"); b=$(median < "$tmp/bare")
echo "first home frame, headless, median of $RUNS runs:"
echo "  flashcards: ${a} ms"
echo "  bare SDL2:  ${b} ms"
awk -v a="$a" -v b="$b" 'BEGIN { printf "  ratio:      %.2fx (aim: within 1.5x)\n", a / b }'
