#!/usr/bin/env bash
# Installs what is needed, builds everything from scratch and runs every test.
#   scripts/test.sh            plain build
#   scripts/test.sh sanitize   built with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mode=${1:-plain}
build=build/test-$mode
flags=()
case "$mode" in
    plain) ;;
    sanitize) flags+=(-DKE_SANITIZE=ON) ;;
    *) echo "usage: $0 [plain|sanitize]" >&2; exit 2 ;;
esac
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_WERROR=ON "${flags[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
