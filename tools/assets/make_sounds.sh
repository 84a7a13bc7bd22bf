#!/usr/bin/env bash
# Builds every sound of the app into resources/Sounds/: the spoken word of each card of cards.tsv
# (festival, US HTS voice, pronunciations fixed in lexicon.scm) and the effects and music
# (sounds/effects.py, the tune in sounds/melody.txt). Installs the tools it needs when missing.
# A rerun writes the same bytes.
#
#   make_sounds.sh                 everything
#   make_sounds.sh words [FOLDER]  only the recordings (of the given card folders)
#   make_sounds.sh effects [NAME]  only the effects and music
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(python3 festival festvox-us-slt-hts sox libsox-fmt-all vorbis-tools espeak-ng)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "make_sounds: installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    run=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run=(sudo -n)
  else
    echo "make_sounds: cannot install packages: not root and no password-less sudo." >&2
    echo "  run: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -qq
  "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

what=${1:-all}
[ $# -gt 0 ] && shift
case "$what" in
  words)   /usr/bin/python3 "$here/sounds/speak.py" "$@" ;;
  effects) /usr/bin/python3 "$here/sounds/effects.py" "$@" ;;
  all)     /usr/bin/python3 "$here/sounds/speak.py"
           /usr/bin/python3 "$here/sounds/effects.py" ;;
  *)       echo "usage: $0 [words [FOLDER ...] | effects [NAME ...]]" >&2; exit 2 ;;
esac
