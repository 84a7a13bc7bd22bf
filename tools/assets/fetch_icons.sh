#!/usr/bin/env bash
# Fetches the icon sets the card pictures are drawn from into tools/assets/.cache (not committed).
# Versions are pinned so that a rerun renders the same pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache="$here/.cache"
mkdir -p "$cache"
cd "$cache"
[ -f package.json ] || echo '{"name":"flashcard-icon-cache","private":true}' > package.json
npm install --no-audit --no-fund --silent \
  @iconify-json/fluent-emoji-flat@1.2.6 @iconify-json/noto@1.2.9 @iconify-json/game-icons@1.2.4 \
  @iconify-json/twemoji@1.2.5 @iconify-json/healthicons@1.2.13
