#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test; exits with ctest's code.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/build.sh"
cd "$root/build"
set +e
ctest --output-on-failure -j"$(nproc)"
exit $?
