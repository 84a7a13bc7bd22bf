#!/usr/bin/env bash
# The installed layout under PREFIX: the program, its content, the licences, the desktop entry, the
# icon at every size and the metainfo; and the content small enough for the whole app to stay
# under 8 MB installed.
#   check_layout.sh PREFIX APP_ID
set -uo pipefail
prefix=$1
id=$2
failed=0
need() {
  if [ ! -s "$prefix/$1" ]; then
    echo "missing or empty: $prefix/$1"
    failed=1
  fi
}
need bin/flashcards
[ -x "$prefix/bin/flashcards" ] || { echo "not executable: bin/flashcards"; failed=1; }
for f in Scenes/Home.json Scenes/Flashcards.json Scenes/Quiz.json prefabs/UIRateUs.json \
         Prefabs/UICredits.json Fonts/FlashcardsSans-Regular.ttf Fonts/FlashcardsSans-Bold.ttf Fonts/OFL.txt LICENSES.md \
         Flashcards/Animal/cow.png; do
  need "share/$id/resources/$f"
done
for f in LICENSES.md OFL.txt Apache-2.0.txt; do
  need "share/doc/$id/$f"
done
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
need "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 32 48 64 128 256 512; do
  png="share/icons/hicolor/${size}x${size}/apps/$id.png"
  need "$png"
  # The PNG header's width and height (big-endian at bytes 16 and 20).
  read -r w h < <(od -An -tu1 -j16 -N8 "$prefix/$png" 2>/dev/null |
                  awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  if [ "${w:-0}" != "$size" ] || [ "${h:-0}" != "$size" ]; then
    echo "$png is ${w:-?}x${h:-?}, not ${size}x${size}"
    failed=1
  fi
done
# A picture and a recording for every card, and every caption read aloud.
pictures=$(find "$prefix/share/$id/resources/Flashcards" -name '*.png' | wc -l)
recordings=$(find "$prefix/share/$id/resources/Sounds" -mindepth 2 -name '*.ogg' -not -path '*/Sounds/Captions/*' | wc -l)
if [ "$pictures" -ne 379 ] || [ "$recordings" -ne 379 ]; then
  echo "installed $pictures card pictures and $recordings recordings, not 379 of each"
  failed=1
fi
captions=$(find "$prefix/share/$id/resources/Sounds/Captions" -name '*.ogg' 2>/dev/null | wc -l)
source_captions=$(find "$(dirname "$0")/../../resources/Sounds/Captions" -name '*.ogg' | wc -l)
if [ "$captions" -eq 0 ] || [ "$captions" -ne "$source_captions" ]; then
  echo "installed $captions caption recordings, the source has $source_captions"
  failed=1
fi

# The program built for release is about 1.3 MB stripped; this build may carry sanitizers, so
# the content is held to what leaves it room.
limit=$((8000000 - 1500000))
content=$(du -sb "$prefix/share" | cut -f1)
echo "installed content: $content bytes (limit $limit)"
if [ "$content" -gt "$limit" ]; then
  echo "the installed content is $content bytes, over $limit"
  failed=1
fi
exit $failed
