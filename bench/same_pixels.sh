#!/usr/bin/env bash
# Draws every screen with two builds of the app and compares them pixel for pixel (ImageMagick's
# count of differing pixels; the banner's test ad is the only ad shown), a held button and a
# bouncing card among them: a change made for speed must leave what the user sees as it was.
#   bench/same_pixels.sh OLD_BINARY NEW_BINARY
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: $0 OLD_BINARY NEW_BINARY" >&2; exit 2; }
command -v compare >/dev/null || scripts/setup.sh --only imagemagick
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
grid="Canvas/Scroll View/Viewport/Content"
# Each build draws with the resources of its own source tree (BUILD/.. when the binary is in a
# build folder of one), so a build from before a change to the scene files still reads its own.
resources_of() {
  local tree
  tree=$(cd "$(dirname "$1")/.." && pwd)
  if [ -d "$tree/resources/Scenes" ]; then echo "$tree/resources"; else echo resources; fi
}
shots() { # BINARY OUT: the screens, at rest and in the middle of a drag
  mkdir -p "$2"
  "$1" --headless --automation --seed 7 --ad-fill banner --resources "$(resources_of "$1")" --data-dir "$2/data" --cache-dir "$2/cache" >"$2/replies" 2>"$2/log" <<COMMANDS
frames 3
wait 1.5
screenshot $2/home.png
press Canvas/ButtonBar/BtnCredits
frames 1
screenshot $2/home-pressed.png
release
wait 1
screenshot $2/credits.png
key escape
wait 1
tap $grid/FlashcardMenu[2]
wait 1
screenshot $2/food.png
press $grid/FlashcardPreview[3]
frames 1
screenshot $2/food-pressed.png
release
frames 4
screenshot $2/food-bounce.png
wait 2
drag 360 1000 360 640 0.3
screenshot $2/food-dragged.png
wait 2
screenshot $2/food-scrolled.png
tap Canvas/Header/BtnBack
wait 1
tap $grid/FlashcardMenu[6]
wait 1
screenshot $2/zodiac.png
tap Canvas/ButtonBar/BtnQuiz
wait 1
screenshot $2/quiz.png
tap Canvas/Answers/BtnAnswer
wait 0.2
screenshot $2/quiz-answered.png
tap Canvas/Header/BtnBack
wait 1
screenshot $2/back-home.png
quit
COMMANDS
  ! grep '"ok":false' "$2/replies"
}
shots "$1" "$tmp/old"
shots "$2" "$tmp/new"
status=0
for png in "$tmp"/old/*.png; do
  name=$(basename "$png")
  ae=$(compare -metric AE "$png" "$tmp/new/$name" null: 2>&1 || true)
  printf '  %-20s %s pixels differ\n' "$name" "$ae"
  [ "$ae" = 0 ] || status=1
done
exit $status
