#!/usr/bin/env bash
# The app beside the least a program must do for the same screen (bench/bare_sdl.cpp).
#
# Each screen's cost is counted by callgrind in instructions (every thread's), as the difference
# between two whole runs of the same steps, one of them stopping before the step measured: the
# machine is shared, and instruction counts do not move with its load. Wall times (medians of RUNS
# alternating runs) give the cold start, the window's first frame (until it is shown, and the
# whole run to its exit) and the idle frame; /usr/bin/time gives the peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
RUNS=${RUNS:-15}
app="$BUILD/flashcards"
bare="$BUILD/bench/bare_sdl"
[ -x "$app" ] && [ -x "$bare" ] || { echo "bench: build first (make build)" >&2; exit 1; }
command -v valgrind >/dev/null && command -v Xvfb >/dev/null && [ -x /usr/bin/time ] ||
  scripts/setup.sh --only valgrind xvfb time
tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
time_us() { # runs "$@" once, prints wall microseconds
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
app_run() { # SCRIPT: the app headless on a script from the steps file of that name
  rm -rf "$tmp/d"
  "$app" --headless --script "$tmp/$1.script" --data-dir "$tmp/d" --cache-dir "$tmp/c" "${@:2}"
}
instructions() { # instructions of a whole run of "$@"
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$@" 2>&1 >/dev/null |
    awk '/Collected :/ {print $4}'
}
app_instr() { instructions "$app" --headless --script "$tmp/$1.script" --data-dir "$tmp/d$1" --cache-dir "$tmp/c"; }
bare_instr() { instructions "$bare" resources "$@"; }
row() { # NAME APP BASE DIVISOR GOAL UNIT: one line of the table (APP and BASE divided by DIVISOR)
  awk -v n="$1" -v a="$2" -v b="$3" -v d="$4" -v g="$5" -v u="$6" 'BEGIN {
    a /= d; b /= d
    if (b > 0) printf "  %-40s %10.2f %-3s %10.2f %-3s %6.2fx  (goal: %s)\n", n, a, u, b, u, a / b, g;
    else       printf "  %-40s %10.2f %-3s %10s %-3s %7s  (goal: %s)\n", n, a, u, "-", "", "", g }'
}

grid="Canvas/Scroll View/Viewport/Content"
home_steps="frames 1"
food_steps="$home_steps
tap $grid/FlashcardMenu[2]
frames 1"
printf '%s\nquit\n' "$home_steps" > "$tmp/home.script"
printf '%s\nquit\n' "$food_steps" > "$tmp/food.script"
printf '%s\nquit\n' "$home_steps
tap $grid/FlashcardMenu[6]
frames 1" > "$tmp/zodiac.script"
printf '%s\nquit\n' "$food_steps
tap Canvas/Header/BtnBack
frames 1" > "$tmp/back.script"
drag_frames=30
printf '%s\nquit\n' "$food_steps
drag 360 1000 360 400 $(awk -v f=$drag_frames 'BEGIN {print f / 60}')" > "$tmp/drag.script"
# An idle frame is counted between two stretches of idle frames, so that what comes once after
# the tap (the grid's first frames, the banner's arrival) is in both and drops out.
idle_frames=600
printf '%s\nquit\n' "$food_steps
frames $idle_frames" > "$tmp/idle.script"
printf '%s\nquit\n' "$food_steps
frames $(( 2 * idle_frames ))" > "$tmp/idle2.script"
long_idle=6000
printf '%s\nquit\n' "$food_steps
frames $long_idle" > "$tmp/idle_long.script"

echo "counting instructions with callgrind..."
home=$(app_instr home); food=$(app_instr food); zodiac=$(app_instr zodiac); back=$(app_instr back)
drag=$(app_instr drag); idle=$(app_instr idle); idle2=$(app_instr idle2)
b_none=$(bare_instr none); b_home=$(bare_instr home)
b_food=$(bare_instr grid Food); b_zodiac=$(bare_instr grid Zodiac)
b_drag0=$(bare_instr drag Food 0); b_drag=$(bare_instr drag Food $drag_frames)

echo "timing whole runs..."
# One warm-up run of each so that both read the files from the page cache.
app_run home >/dev/null 2>&1; "$bare" resources >/dev/null 2>&1
for _ in $(seq "$RUNS"); do
  time_us app_run home >> "$tmp/t_app"
  time_us "$bare" resources >> "$tmp/t_bare"
done
idle_runs=$(( (RUNS + 2) / 3 ))
for _ in $(seq "$idle_runs"); do
  time_us app_run food >> "$tmp/t_food"
  time_us app_run idle_long >> "$tmp/t_idle"
done

# A window on a virtual display, with no audio device: SDL's ALSA output is pointed at a device
# that is not there, so its driver starts and the open fails, as on a machine without sound.
display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
window_run() { rm -rf "$tmp/w"; DISPLAY=$display SDL_AUDIODRIVER=${AUDIO:-alsa} AUDIODEV=${AUDIO_DEVICE:-no-such-device} "$app" --script "$tmp/home.script" --data-dir "$tmp/w" --cache-dir "$tmp/c" "$@"; }
window_run >/dev/null 2>&1 || true
DISPLAY=$display "$bare" resources window >/dev/null 2>&1 || true
# Until the frame is shown: the app answers its first automation command after the frame (its
# stdout's first line), the bare program prints a line once it has presented.
until_first_line_us() {
  python3 -c 'import subprocess, sys, time
t = time.monotonic()
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
p.stdout.readline()
print(int((time.monotonic() - t) * 1e6))
p.communicate()' "$@"
}
for _ in $(seq "$RUNS"); do
  time_us window_run >> "$tmp/t_win"
  time_us env DISPLAY=$display "$bare" resources window >> "$tmp/t_winbare"
  rm -rf "$tmp/w"
  until_first_line_us env DISPLAY=$display SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device "$app" --script "$tmp/home.script" \
    --data-dir "$tmp/w" --cache-dir "$tmp/c" >> "$tmp/t_shown"
  until_first_line_us env DISPLAY=$display "$bare" resources window >> "$tmp/t_shownbare"
done
# The output buffer the app opens on an audio driver that takes any size.
AUDIO=dummy AUDIO_DEVICE= window_run --log "$tmp/audio.log" >/dev/null 2>&1 || true
buffer=$(sed -n 's/.*audio: output of \([0-9]*\) frames.*/\1/p' "$tmp/audio.log" | tail -1)
buffer=${buffer:-1024}

# A tap on a card in a window that mixes (SDL's dummy driver): the instructions of the tap's
# handler, from the release to the click and the word both handed to the mixer.
printf '%s\nquit\n' "$food_steps
tap $grid/FlashcardPreview[3]
frames 2" > "$tmp/card.script"
rm -rf "$tmp/wc"
card=$(DISPLAY=$display SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --toggle-collect='*OnClickPreview*' \
  --callgrind-out-file="$tmp/cg.card" "$app" --script "$tmp/card.script" --data-dir "$tmp/wc" --cache-dir "$tmp/c" \
  2>&1 >/dev/null | awk '/Collected :/ && $4 > n {n = $4} END {print n + 0}')

/usr/bin/time -o "$tmp/peak" -f '%M' "$app" --headless --script "$tmp/food.script" --data-dir "$tmp/dm" \
  --cache-dir "$tmp/c" >/dev/null 2>&1
/usr/bin/time -o "$tmp/peak_bare" -f '%M' "$bare" resources grid Food >/dev/null 2>&1
peak=$(tail -1 "$tmp/peak"); peak_bare=$(tail -1 "$tmp/peak_bare")

M=1000000
echo
printf '  %-40s %14s %14s %7s\n' figure flashcards baseline ratio
echo "instructions, every thread (callgrind; M = millions):"
row "Food tile tap until its grid is drawn" $(( food - home )) $(( b_food - b_none )) $M "<= 1.2x" M
row "back to Home" $(( back - food )) $(( b_home - b_none )) $M "<= 1.2x" M
row "Zodiac tile tap until its grid is drawn" $(( zodiac - home )) $(( b_zodiac - b_none )) $M "<= 1.5x" M
row "one drag frame on the Food grid" $(( (drag - food) / drag_frames )) $(( (b_drag - b_drag0) / drag_frames )) $M "<= 1.3x" M
row "idle frame on the Food grid" $(( (idle2 - idle) / idle_frames )) 0 1000 "~ 20 us" k
echo "wall time (medians of $RUNS runs; ms):"
t_app=$(median < "$tmp/t_app"); t_bare=$(median < "$tmp/t_bare")
row "cold start to the first home frame" "$t_app" "$t_bare" 1000 "<= 1.5x" ms
t_win=$(median < "$tmp/t_win"); t_winbare=$(median < "$tmp/t_winbare")
t_shown=$(median < "$tmp/t_shown"); t_shownbare=$(median < "$tmp/t_shownbare")
row "first frame in a window, no audio device" "$t_shown" "$t_shownbare" 1000 "<= 1.3x" ms
row "  the same run to its exit" "$t_win" "$t_winbare" 1000 "-" ms
t_idle=$(awk -v a="$(median < "$tmp/t_idle")" -v b="$(median < "$tmp/t_food")" -v n=$long_idle 'BEGIN {print (a - b) / n}')
row "idle frame on the Food grid (us)" "$t_idle" 0 1 "<= 20 us" us
echo "sound:"
row "tap -> output: one buffer of (frames)" "$buffer" 256 1 "<= 256 frames" fr
awk -v f="$buffer" 'BEGIN { printf "  %-40s %10.2f ms wait at most, at 48 kHz\n", "", f / 48 }'
row "tap on a card -> both sounds in the mixer" "${card:-0}" 0 1000 "<= 1 ms: nothing read or decoded" k
echo "memory:"
row "peak on the Food grid (MB)" "$peak" "$peak_bare" 1024 "-" MB
