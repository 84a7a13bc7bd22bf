#!/usr/bin/env bash
# desktop_reader.py in a session bus of its own (which starts the accessibility bus when the app's
# bridge or the reader asks for it) and a virtual display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 "$here/desktop_reader.py" "$@"
