#!/usr/bin/env bash
# Builds every sound of the app into resources/Sounds/: the spoken word of each card of cards.tsv
# (flite, its US voice rms, the dictionary's pronunciations in lexicon.txt where its own lexicon
# lacks them), the captions read aloud (sounds/captions.py: the same voice, loudness and finish
# as the words) and the effects and music (sounds/effects.py, the tune in sounds/melody.txt,
# festival's US HTS voice in the crowd's cheer), each at its loudness (sounds/loudness.py,
# with numpy). Installs the tools it needs when missing.
# A rerun writes the same bytes.
#
#   make_sounds.sh                 everything
#   make_sounds.sh words [FOLDER]  only the recordings (of the given card folders)
#   make_sounds.sh captions        only the captions
#   make_sounds.sh effects [NAME]  only the effects and music
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

"$here/../../scripts/setup.sh" --only python3 python3-numpy flite festival festvox-us-slt-hts sox libsox-fmt-all vorbis-tools espeak-ng

what=${1:-all}
[ $# -gt 0 ] && shift
case "$what" in
  words)   /usr/bin/python3 "$here/sounds/speak.py" "$@" ;;
  captions) /usr/bin/python3 "$here/sounds/speak.py" --captions ;;
  effects) /usr/bin/python3 "$here/sounds/effects.py" "$@" ;;
  all)     /usr/bin/python3 "$here/sounds/speak.py"
           /usr/bin/python3 "$here/sounds/speak.py" --captions
           /usr/bin/python3 "$here/sounds/effects.py" ;;
  *)       echo "usage: $0 [words [FOLDER ...] | captions | effects [NAME ...]]" >&2; exit 2 ;;
esac
