#!/usr/bin/env bash
# Builds the .deb of BUILD_DIR with CPack into OUT_DIR and checks it: its files hold the program,
# the content, the icons, the desktop entry and the metainfo under /usr, and its Depends: names
# the SDL2 runtime libraries (SDL_mixer too, which the program opens at run time).
#   check_package.sh BUILD_DIR OUT_DIR APP_ID
set -uo pipefail
build=$1
out=$2
id=$3
rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  echo "cpack failed:"
  cat "$out/cpack.log"
  exit 1
fi
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one .deb in $out, found: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"
failed=0
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/flashcards \
         "./usr/share/$id/resources/Scenes/Home.json" \
         "./usr/share/$id/resources/Fonts/FlashcardsSans-Regular.ttf" \
         "./usr/share/$id/resources/Flashcards/Animal/cow.png" \
         "./usr/share/$id/resources/Sounds/Animal/cow.ogg" \
         "./usr/share/doc/$id/LICENSES.md" \
         "./usr/share/applications/$id.desktop" \
         "./usr/share/metainfo/$id.metainfo.xml" \
         "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
         "./usr/share/icons/hicolor/48x48/apps/$id.png" \
         "./usr/share/icons/hicolor/512x512/apps/$id.png"; do
  if ! grep -qxF "$f" <<<"$contents"; then
    echo "not in the package: $f"
    failed=1
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libatk-bridge2.0-0; do
  if ! grep -qE "(^|, )$lib( |,|$)" <<<"$depends"; then
    echo "Depends: does not name $lib"
    failed=1
  fi
done
for field in Package Version Section Architecture Maintainer Description Installed-Size; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "no $field: field"; failed=1; }
done
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) kB"
exit $failed
