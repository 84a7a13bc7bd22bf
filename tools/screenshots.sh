#!/usr/bin/env bash
# Takes the app's screenshots for its metainfo (docs/screenshots/): the home screen, a category's
# cards and the picture quiz, drawn headless by the built app at the phone size it is made for.
#   tools/screenshots.sh [BINARY]     (default: build/flashcards)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/flashcards}
out=$root/docs/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

grid="Canvas/Scroll View/Viewport/Content"
# A fixed seed and a fresh data folder: the same quiz question and no rate-us prompt every time;
# the banner shows its test ad in its place at the bottom, as it does for a user.
"$binary" --headless --automation --size 720x1280 --seed 7 --ad-fill banner \
  --resources "$root/resources" --data-dir "$scratch/data" --cache-dir "$scratch/cache" >"$scratch/replies" <<COMMANDS
frames 3
wait 1.5
screenshot $out/home.png
tap $grid/FlashcardMenu[0]
wait 1
screenshot $out/cards.png
tap Canvas/ButtonBar/BtnQuiz
wait 1
screenshot $out/quiz.png
quit
COMMANDS
if grep -q '"ok":false' "$scratch/replies"; then
  echo "screenshots: a command failed:" >&2
  grep '"ok":false' "$scratch/replies" >&2
  exit 1
fi
for png in "$out"/*.png; do
  optipng -quiet -o2 -strip all "$png"
done
echo "screenshots: $(ls "$out")"
