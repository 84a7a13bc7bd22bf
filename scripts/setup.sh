#!/usr/bin/env bash
# Installs the Debian packages the app needs to build, run and test, when they are missing.
# Runs as root, or through sudo when that works without a password prompt we cannot answer;
# otherwise prints the command to run and stops.
set -euo pipefail

#   setup.sh [PKG ...]         the build packages, plus the extra ones given (e.g. xvfb for the tests)
#   setup.sh --only PKG ...    just the given ones (the content pipeline's tools)
if [ "${1:-}" = "--only" ]; then
  shift
  packages=()
else
  packages=(g++ cmake make pkg-config
            libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
            nlohmann-json3-dev libgtest-dev libatk1.0-dev libatk-bridge2.0-dev)
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  run=(sudo)
else
  echo "setup: cannot install packages: not root and sudo is not available." >&2
  echo "setup: ask an administrator to run:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  echo "setup: then run this command again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
