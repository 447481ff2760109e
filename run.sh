#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts OrloCalculator.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/build.sh"
exec "$root/build/OrloCalculator" "$@"
