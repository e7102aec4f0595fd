#!/usr/bin/env bash
# Configures (once) and builds the checked build into build-checked/: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and the libFuzzer targets. Arguments go to the build (a target, say).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/deps.sh" checked
build="${SCANPROOF_CHECKED_DIR:-$root/build-checked}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DSCANPROOF_FUZZ=ON >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
