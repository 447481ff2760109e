#!/usr/bin/env bash
# Every library that the CMake files look for must be in scripts/deps.tsv, which
# install-deps.sh installs, so that a fresh machine needs nothing else.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
list="$root/scripts/deps.tsv"
missing=0
listed() { grep -v '^#' "$list" | awk -F'\t' -v k="$1" -v n="$2" '$1==k && $2==n {found=1} END {exit !found}'; }
cmake_files=$(find "$root" -path "$root/build" -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print)
for name in $(grep -ho 'find_package([A-Za-z0-9_]*' $cmake_files | sed 's/find_package(//' | sort -u); do
  [ "$name" = PkgConfig ] && name=pkg-config && { listed tool "$name" || { echo "not listed: tool $name"; missing=1; }; continue; }
  listed cmake "$name" || { echo "not listed: find_package($name)"; missing=1; }
done
for mod in $(grep -ho 'pkg_check_modules([^)]*)' $cmake_files | sed 's/pkg_check_modules(//; s/)//' | tr ' ' '\n' | grep -v -E '^(REQUIRED|IMPORTED_TARGET|QUIET|[A-Z_]+)$' | sort -u); do
  listed pkg "$mod" || { echo "not listed: pkg-config module $mod"; missing=1; }
done
for hdr in $(grep -ho 'find_path([A-Z_]* NAMES [^ )]*' $cmake_files | awk '{print $3}' | sort -u); do
  listed header "$hdr" || { echo "not listed: header $hdr"; missing=1; }
done
# Qt components come from their own packages.
for comp in $(grep -ho 'find_package(Qt6 [^)]*' $cmake_files | sed 's/.*COMPONENTS//' | tr ' ' '\n' | grep -v '^$' | sort -u); do
  case "$comp" in Charts) listed cmake Qt6Charts || { echo "not listed: Qt6 Charts"; missing=1; } ;; esac
done
[ $missing -eq 0 ] && echo "every library the build looks for is in scripts/deps.tsv"
exit $missing
