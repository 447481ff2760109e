#!/usr/bin/env bash
# Each of the program's modules (lib<name>.so in the build folder) resolves on its own: ldd -r
# finds every library it needs and no symbol left undefined, so the module needs nothing of the
# program (it holds only its own code) and loads in the program as it loads here.
#   modules_resolve.sh BUILD_DIR NAME...
set -u
build="$1"
shift
[ "$#" -gt 0 ] || { echo "no modules named"; exit 1; }
failed=0
for name in "$@"; do
  file="$build/lib$name.so"
  if [ ! -f "$file" ]; then echo "$file: not built"; failed=1; continue; fi
  out="$(LC_ALL=C ldd -r "$file" 2>&1)"
  if grep -E 'not found|undefined symbol' <<< "$out"; then echo "$file does not resolve on its own"; failed=1; fi
done
[ "$failed" -eq 0 ] && echo "every module resolves on its own: $*"
exit "$failed"
