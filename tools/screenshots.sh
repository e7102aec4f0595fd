#!/usr/bin/env bash
# Takes the user's manual's pictures from the current program into docs/images/ (no display needed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build.sh" --target make_screenshots >&2
QT_QPA_PLATFORM=offscreen "${SCANPROOF_BUILD_DIR:-$root/build}/tools/screenshots/make_screenshots" \
    "$root/docs/images"
