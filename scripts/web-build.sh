#!/usr/bin/env bash
# Builds the browser site into build-web/site (or $WEB_BUILD/site): installs what is missing,
# builds the WebAssembly toolchain prefix once (scripts/web-toolchain.sh, cached outside the
# tree), then configures and builds with emcmake.
set -euo pipefail
# A step that fails says which one it was (a bare exit status tells a test log nothing).
set -E
trap 'echo "web-build: stopped with status $? at line $LINENO: $BASH_COMMAND" >&2' ERR
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${WEB_BUILD:-$root/build-web}"
jobs="${JOBS:-8}"
[ "$jobs" -gt 8 ] && jobs=8

"$root/scripts/setup.sh" --only python3 >&2
# Assigned first, so that a failed toolchain build stops here instead of leaving the prefix unset.
env_lines="$(JOBS=$jobs "$root/scripts/web-toolchain.sh" --env)"
eval "$env_lines"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DFLASHCARDS_WEB_PREFIX="$FLASHCARDS_WEB_PREFIX" -DFLASHCARDS_WEB_PYTHON=/usr/bin/python3 >/dev/null
cmake --build "$build" -j "$jobs"
echo "web: the site is in $build/site (make serve shows it on http://127.0.0.1:8080/)" >&2
