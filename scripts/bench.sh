#!/usr/bin/env bash
# Builds and runs every benchmark in bench/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
for b in "$root"/bench/*.cpp; do
  name="$(basename "$b" .cpp)"
  echo "== $name"
  "$root/build/bench/$name" "$@"
done
