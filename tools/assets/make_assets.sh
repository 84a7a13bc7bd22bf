#!/usr/bin/env bash
# Regenerates all of the app's content from tools/assets/: the card pictures (icon sets fetched
# with npm, own drawings, rasterised and optimised), the recordings, the captions read aloud, the
# effects and music, and the contact sheets for review, and has a speech recogniser tell which
# recordings it hears as another word or caption. Installs the tools it needs. A rerun writes the same files.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# npm may come with Node.js from elsewhere than Debian; only ask for Debian's when none is on PATH.
tools=(python3 librsvg2-bin pngquant optipng imagemagick fonts-sil-andika python3-fonttools
       pocketsphinx pocketsphinx-en-us)
command -v npm >/dev/null 2>&1 || tools+=(npm)
"$root/scripts/setup.sh" --only "${tools[@]}"

echo "assets: fetching the icon sets"
"$here/fetch_icons.sh"

echo "assets: drawing our own pictures"
for gen in "$here"/art/*/make_*.py; do
  [ -e "$gen" ] && /usr/bin/env python3 "$gen"
done

echo "assets: rendering the card pictures"
/usr/bin/env python3 "$here/render_pictures.py"

echo "assets: subsetting the fonts to the characters the app shows"
/usr/bin/python3 "$here/subset_fonts.py"

echo "assets: drawing the app icon (data/icons/)"
/usr/bin/python3 "$here/make_icon.py"

echo "assets: synthesising the recordings, effects and music"
"$here/make_sounds.sh"

echo "assets: listening to the recordings (pocketsphinx: the catalogue's words, then open vocabulary)"
/usr/bin/python3 "$here/sounds/recognise.py" --min-category 99 --min-all 96 --min-open 65 ||
  echo "assets: warning: fewer recordings recognised than wanted (99 % within the category, 96 % among all, 65 % in open vocabulary)" >&2
/usr/bin/python3 "$here/sounds/recognise.py" --captions --min-all 100 ||
  echo "assets: warning: a caption's recording is heard as another caption" >&2

echo "assets: drawing the contact sheets (tools/assets/out/)"
/usr/bin/env python3 "$here/contact_sheet.py"

cd "$root"
echo "assets: done. Changed files:"
git status --short -- resources | head -20
