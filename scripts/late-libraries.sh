#!/usr/bin/env bash
# Prints the system libraries the program loads at their first use instead of linking them
# (the TLateLibrary::System calls of its sources; the tests' own are left out), one
# "libNAME.so.N<TAB>file:line" a line. The major version is a number or a constant of the sources
# ("constexpr int NAME = N"). A call this cannot read fails the script: the checks that use the
# list (the packages, the program's links) would not know that library.
#   scripts/late-libraries.sh [SOURCE_ROOT]
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "${1:-$root}"
mapfile -t sources < <(find . \( -name .git -o -name 'build*' -o -path ./tests -o -path ./bench \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | grep -v -x -E 'core/LateLibrary\.(h|cpp)' | sort)
[ ${#sources[@]} -gt 0 ] || { echo "late-libraries: no sources in $(pwd)" >&2; exit 1; }
readable='^TLateLibrary::System\( *"([A-Za-z0-9_.+-]+)" *, *([A-Za-z0-9_]+) *\)$'
status=0
while IFS=: read -r file line call; do
  if [[ "$call" =~ $readable ]]; then
    name="${BASH_REMATCH[1]}" version="${BASH_REMATCH[2]}"
    if [[ ! "$version" =~ ^[0-9]+$ ]]; then
      mapfile -t values < <(grep -hoE "constexpr int $version = [0-9]+;" "${sources[@]}" | grep -oE '[0-9]+;$' | tr -d ';' | sort -u)
      if [ ${#values[@]} -ne 1 ]; then
        echo "late-libraries: $file:$line: the version $version is not one constant \"constexpr int $version = N;\" of the sources" >&2
        status=1
        continue
      fi
      version="${values[0]}"
    fi
    printf 'lib%s.so.%s\t%s:%s\n' "$name" "$version" "$file" "$line"
  else
    echo "late-libraries: $file:$line: cannot read the library of $call (a name in quotes and a version, please)" >&2
    status=1
  fi
done < <(grep -HnoE 'TLateLibrary::System\([^)]*\)?' "${sources[@]}" || true)
exit "$status"
