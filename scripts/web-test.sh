#!/usr/bin/env bash
# The browser test of `make test`: builds the site (installing emscripten, Chromium and the
# cached WebAssembly prefix when they are missing) and drives it in headless Chromium.
#   web-test.sh [FIGURES.json]
set -euo pipefail
# A step that fails says which one it was (a bare exit status tells a test log nothing).
set -E
trap 'echo "web-test: stopped with status $? at line $LINENO: $BASH_COMMAND" >&2' ERR
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --only chromium python3 >&2
"$root/scripts/web-build.sh" >&2
exec /usr/bin/python3 "$root/tests/web/web_test.py" "${WEB_BUILD:-$root/build-web}/site" ${1:+--figures "$1"}
