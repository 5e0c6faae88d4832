#!/usr/bin/env bash
# Builds what scripts/run.sh starts: the Release build of ke and the filters, without the tests
# and with compiler warnings left as warnings. Quiet when it works; when a step fails, prints
# what the step wrote (the compiler's errors) and a line naming the step. A second run builds
# only what changed.
#   scripts/build-release.sh [build-dir]     (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${1:-$root/build/release}
log=$(mktemp /tmp/ke-build.XXXXXX)
trap 'rm -f "$log"' EXIT

run_step() {
    local step=$1
    shift
    if ! "$@" > "$log" 2>&1; then
        # Ninja's progress lines say nothing the errors do not.
        grep -Ev '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
        echo "$(basename "$0"): $step failed: $*" >&2
        exit 1
    fi
}

run_step "configuring the build" \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKE_TESTS=OFF \
        -DKE_LTO=ON
run_step "building" cmake --build "$build"
