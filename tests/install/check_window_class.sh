#!/usr/bin/env bash
# The installed app's window carries the class its desktop entry names (StartupWMClass), so the
# desktop shows the app's icon and name for it. Runs the app in a virtual X display.
#   check_window_class.sh PREFIX APP_ID
set -uo pipefail
prefix=$1
id=$2
desktop="$prefix/share/applications/$id.desktop"
wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wanted" ] || { echo "no StartupWMClass in $desktop"; exit 1; }
export WANTED=$wanted BINARY=$prefix/bin/flashcards
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1024x1024x24" sh -c '
  data=$(mktemp -d)
  "$BINARY" --ad-fill none --data-dir "$data/data" --cache-dir "$data/cache" 2>/dev/null &
  app=$!
  class=""
  for _ in $(seq 1 150); do
    class=$(xprop -name "English Flashcards" WM_CLASS 2>/dev/null | sed -n "s/^WM_CLASS(STRING) = //p")
    [ -n "$class" ] && break
    sleep 0.2
  done
  kill $app 2>/dev/null; wait $app 2>/dev/null; rm -rf "$data"
  echo "WM_CLASS: ${class:-none (no window seen)}"
  [ "$class" = "\"$WANTED\", \"$WANTED\"" ]
'
