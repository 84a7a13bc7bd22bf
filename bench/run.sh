#!/usr/bin/env bash
# The app beside the least a program must do to show the same screens (bench/bare_sdl.cpp).
#
# The yardstick draws what the app's own dump says each screen shows (bench/draw_list.py): the
# same boxes, the same pictures at the same sizes and the same texts, decoding only what can be
# seen and scaling each picture once. Each screen's cost is the difference between two whole runs
# of the same steps, one of them stopping before the step measured, counted two ways:
#   - instructions, by callgrind (every thread's): they reproduce exactly and do not move with
#     the machine's load, but callgrind does not see the kernel;
#   - CPU time, user + system, with the page faults, from the kernel's accounting of each
#     finished run (wait4): medians of RUNS runs, the app's and the yardstick's in turn, so that
#     both see the same load. The machine may be shared: the load average is printed with them.
# Wall times give the window's first frame and the idle frame; /usr/bin/time the peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
RUNS=${RUNS:-11}
app="$BUILD/flashcards"
bare="$BUILD/bench/bare_sdl"
[ -x "$app" ] && [ -x "$bare" ] || { echo "bench: build first (make build)" >&2; exit 1; }
# The app with 400 Food cards, built only for this.
cmake --build "$BUILD" --target flashcards_long -j "${JOBS:-4}" >/dev/null
long="$BUILD/bench/flashcards_long"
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
load() { cut -d' ' -f1 /proc/loadavg; }
app_run() { # SCRIPT: the app headless on a script from the steps file of that name
  rm -rf "$tmp/d"
  "$app" --headless --script "$tmp/$1.script" --data-dir "$tmp/d" --cache-dir "$tmp/c" "${@:2}"
}
instructions() { # instructions of a whole run of "$@"
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$@" 2>&1 >/dev/null |
    awk '/Collected :/ {print $4}'
}
app_instr() { instructions "$app" --headless --script "$tmp/$1.script" --data-dir "$tmp/d$1" --cache-dir "$tmp/c"; }
bare_args() { # NAME: the yardstick's arguments for the same steps as the app's script NAME
  case $1 in
    none) ;;
    home) echo "$tmp/home.list" ;;
    food) echo "$tmp/home.list $tmp/food.list" ;;
    back) echo "$tmp/home.list $tmp/food.list $tmp/back.list" ;;
    zodiac) echo "$tmp/home.list $tmp/zodiac.list" ;;
    drag) echo "--drag $drag_frames $drag_step $tmp/home.list $tmp/food.list" ;;
  esac
}
# shellcheck disable=SC2046
bare_instr() { instructions "$bare" resources $(bare_args "$1"); }
cpu() { # prints "CPU_MS MINOR_FAULTS" of one whole run of "$@" (user + system, the kernel's count)
  python3 -c 'import os, subprocess, sys
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, use = os.wait4(p.pid, 0)
print("%.3f %d" % ((use.ru_utime + use.ru_stime) * 1000, use.ru_minflt))' "$@"
}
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
back_steps="$food_steps
tap Canvas/Header/BtnBack
frames 1"
zodiac_steps="$home_steps
tap $grid/FlashcardMenu[6]
frames 1"
drag_frames=30
drag_steps="$food_steps
drag 360 1000 360 400 $(awk -v f=$drag_frames 'BEGIN {print f / 60}')"
for name in home food back zodiac drag; do
  steps=${name}_steps
  printf '%s\nquit\n' "${!steps}" > "$tmp/$name.script"
  # What the app shows after the same steps, for the yardstick to draw.
  printf '%s\ndump\nquit\n' "${!steps}" > "$tmp/$name.dump.script"
  app_run "$name.dump" > "$tmp/$name.dump" 2>/dev/null
  [ "$name" = drag ] || bench/draw_list.py "$tmp/$name.dump" > "$tmp/$name.list"
done
# How far the grid moved each frame of the drag, from where its content ended.
drag_step=$(python3 -c 'import json, sys
d = [r for l in open(sys.argv[1]) if l.startswith("{") for r in [json.loads(l)] if "objects" in r][-1]
find = lambda os, n: next((o for o in os if o["name"] == n), None) or next(
    (f for o in os for f in [find(o["children"], n)] if f), None)
print(round((132 - find(d["objects"], "Content")["rect"][1]) / int(sys.argv[2])))' "$tmp/drag.dump" "$drag_frames")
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

# The resources of the long grid: the app's own, and each further Food card's picture and
# recording a link to those of the card it repeats ("bacon-2" to "bacon").
long_resources() {
  local out=$1 entry kind folder file slug
  mkdir -p "$out"
  for entry in resources/*; do
    case ${entry##*/} in Flashcards | Sounds) ;; *) ln -s "$PWD/$entry" "$out/" ;; esac
  done
  for kind in Flashcards Sounds; do
    mkdir -p "$out/$kind"
    for folder in resources/$kind/*; do
      [ "${folder##*/}" = Food ] && continue
      ln -s "$PWD/$folder" "$out/$kind/"
    done
    mkdir -p "$out/$kind/Food"
    for file in resources/$kind/Food/*; do
      ln -s "$PWD/$file" "$out/$kind/Food/"
    done
  done
  awk -F'\t' '$1 == 2 && $4 ~ /-[0-9]+$/ {print $4}' "$BUILD/bench/long/cards.tsv" | while read -r slug; do
    for kind in Flashcards Sounds; do
      for file in "resources/$kind/Food/${slug%-*}".*; do
        [ -e "$file" ] && ln -s "$PWD/$file" "$out/$kind/Food/$slug.${file##*.}"
      done
    done
  done
}
long_resources "$tmp/long"
long_run() { # SCRIPT: the long app headless on a script of the steps file of that name
  rm -rf "$tmp/dl"
  "$long" --headless --resources "$tmp/long" --script "$tmp/$1.script" --data-dir "$tmp/dl" --cache-dir "$tmp/c"
}
long_instr() { instructions "$long" --headless --resources "$tmp/long" --script "$tmp/$1.script" --data-dir "$tmp/dl$1" --cache-dir "$tmp/c"; }
# The long grid dragged as far as the Food grid's drag, and further: to its end and back.
printf '%s\nquit\n' "$food_steps
drag 360 1000 360 400 $(awk -v f=$drag_frames 'BEGIN {print f / 60}')
$(for _ in $(seq 6); do echo "drag 360 1100 360 100 0.25"; done)
$(for _ in $(seq 6); do echo "drag 360 100 360 1100 0.25"; done)" > "$tmp/far.script"

load_before=$(load)
echo "counting instructions with callgrind..."
for name in home food back zodiac drag; do
  declare "i_$name=$(app_instr "$name")"
  declare "b_$name=$(bare_instr "$name")"
done
b_none=$(bare_instr none)
l_food=$(long_instr food); l_drag=$(long_instr drag); l_home=$(long_instr home)
idle=$(app_instr idle); idle2=$(app_instr idle2)

echo "timing CPU ($RUNS runs of each, in turn)..."
# One warm-up run of each so that both read the files from the page cache.
app_run home >/dev/null 2>&1; "$bare" resources "$tmp/home.list" >/dev/null 2>&1
load_cpu=$(load)
for _ in $(seq "$RUNS"); do
  for name in home food back zodiac drag; do
    rm -rf "$tmp/d"
    cpu "$app" --headless --script "$tmp/$name.script" --data-dir "$tmp/d" --cache-dir "$tmp/c" >> "$tmp/c_$name"
    # shellcheck disable=SC2046
    cpu "$bare" resources $(bare_args "$name") >> "$tmp/cb_$name"
  done
  cpu "$bare" resources >> "$tmp/cb_none"
done
load_cpu="$load_cpu to $(load)"
ms() { cut -d' ' -f1 "$tmp/$1" | median; }
faults() { cut -d' ' -f2 "$tmp/$1" | median; }
spread() { # the runs' spread: (max - min) / median, in per cent
  cut -d' ' -f1 "$tmp/$1" | sort -n | awk '{a[NR]=$1} END {m=a[int((NR+1)/2)]; printf "%.0f", (m > 0 ? 100 * (a[NR] - a[1]) / m : 0)}'
}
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
DISPLAY=$display "$bare" resources --window "$tmp/home.list" >/dev/null 2>&1 || true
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
  time_us env DISPLAY=$display "$bare" resources --window "$tmp/home.list" >> "$tmp/t_winbare"
  rm -rf "$tmp/w"
  until_first_line_us env DISPLAY=$display SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device "$app" --script "$tmp/home.script" \
    --data-dir "$tmp/w" --cache-dir "$tmp/c" >> "$tmp/t_shown"
  until_first_line_us env DISPLAY=$display "$bare" resources --window "$tmp/home.list" >> "$tmp/t_shownbare"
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
# shellcheck disable=SC2046
/usr/bin/time -o "$tmp/peak_bare" -f '%M' "$bare" resources $(bare_args food) >/dev/null 2>&1
peak=$(tail -1 "$tmp/peak"); peak_bare=$(tail -1 "$tmp/peak_bare")
/usr/bin/time -o "$tmp/peak_long" -f '%M' "$long" --headless --resources "$tmp/long" --script "$tmp/food.script" \
  --data-dir "$tmp/dml" --cache-dir "$tmp/c" >/dev/null 2>&1
/usr/bin/time -o "$tmp/peak_far" -f '%M' "$long" --headless --resources "$tmp/long" --script "$tmp/far.script" \
  --data-dir "$tmp/dmf" --cache-dir "$tmp/c" >/dev/null 2>&1
peak_long=$(tail -1 "$tmp/peak_long"); peak_far=$(tail -1 "$tmp/peak_far")
food_cards=$(awk -F'\t' '$1 == 2' tools/assets/cards.tsv | wc -l)

M=1000000
echo
printf '  %-40s %14s %14s %7s\n' figure flashcards baseline ratio
echo "instructions, every thread (callgrind; M = millions; load $load_before):"
row "Food tile tap until its grid is drawn" $(( i_food - i_home )) $(( b_food - b_home )) $M "<= 1.2x" M
row "back to Home" $(( i_back - i_food )) $(( b_back - b_food )) $M "<= 1.2x" M
row "Zodiac tile tap until its grid is drawn" $(( i_zodiac - i_home )) $(( b_zodiac - b_home )) $M "<= 1.5x" M
row "one drag frame on the Food grid" $(( (i_drag - i_food) / drag_frames )) $(( (b_drag - b_food) / drag_frames )) $M "<= 1.3x" M
row "cold start to the first home frame" "$i_home" "$b_home" $M "-" M
row "idle frame on the Food grid" $(( (idle2 - idle) / idle_frames )) 0 1000 "~ 20 us" k
echo "CPU time, user + system (medians of $RUNS runs; ms; load $load_cpu):"
step() { # NAME APP_A APP_B BASE_A BASE_B DIVISOR GOAL: the CPU of the step from run B to run A
  row "$1" "$(awk -v a="$(ms "$2")" -v b="$(ms "$3")" 'BEGIN {print a - b}')" \
    "$(awk -v a="$(ms "$4")" -v b="$(ms "$5")" 'BEGIN {print a - b}')" "$6" "$7" ms
}
step "Food tile tap until its grid is drawn" c_food c_home cb_food cb_home 1 "<= 1.2x"
step "back to Home" c_back c_food cb_back cb_food 1 "<= 1.2x"
step "Zodiac tile tap until its grid is drawn" c_zodiac c_home cb_zodiac cb_home 1 "<= 1.5x"
step "one drag frame on the Food grid" c_drag c_food cb_drag cb_food $drag_frames "<= 1.3x"
row "cold start to the first home frame" "$(ms c_home)" "$(ms cb_home)" 1 "<= 1.2x" ms
printf '  %-40s %s%% app, %s%% yardstick\n' "  spread of the cold start's runs" "$(spread c_home)" "$(spread cb_home)"
echo "page faults (medians of the same runs):"
fault_step() { # NAME APP_A APP_B BASE_A BASE_B
  row "$1" $(( $(faults "$2") - $(faults "$3") )) $(( $(faults "$4") - $(faults "$5") )) 1 "-" pf
}
fault_step "Food tile tap until its grid is drawn" c_food c_home cb_food cb_home
fault_step "back to Home" c_back c_food cb_back cb_food
row "cold start to the first home frame" "$(faults c_home)" "$(faults cb_home)" 1 "-" pf
echo "wall time (medians; ms):"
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
echo "a Food grid of 400 cards beside the app's own of $food_cards:"
row "tap until the grid is drawn (instructions)" $(( l_food - l_home )) $(( i_food - i_home )) $M "-" M
row "one drag frame (instructions)" $(( (l_drag - l_food) / drag_frames )) $(( (i_drag - i_food) / drag_frames )) $M "~ 1x" M
awk -v a="$peak_long" -v b="$peak" -v n=$(( 400 - food_cards )) 'BEGIN {
  printf "  %-40s %10.4f MB per card beyond the app'"'"'s (goal: <= 0.02 MB)\n", "peak memory on the grid", (a - b) / 1024 / n }'
row "peak after dragging to its end and back" "$peak_far" "$peak_long" 1024 "-" MB
