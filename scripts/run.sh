#!/usr/bin/env bash
# Installs what is needed, builds KE (build/release) and starts it with the arguments given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" || { echo "run.sh: installing the packages failed" >&2; exit 1; }
"$root/scripts/build-release.sh" "$root/build/release"
exec "$root/build/release/bin/ke" "$@"
