#!/usr/bin/env bash
# The libraries the program loads at their first use (scripts/late-libraries.sh) cost its start
# nothing: the program does not name them (readelf NEEDED), nor does any library it links (ldd).
# Nor does it link OpenSSL: Qt's TLS backend plugin loads that when a connection needs it.
#   late_libraries_not_linked.sh PROGRAM
set -euo pipefail
program="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mapfile -t late < <("$root/scripts/late-libraries.sh" "$root" | cut -f1)
[ ${#late[@]} -gt 0 ] || { echo "scripts/late-libraries.sh found no library loaded at first use"; exit 1; }
needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')"
# The check reads what it thinks it reads: a Qt program needs Qt Core.
grep -q '^libQt6Core\.so' <<< "$needed" || { echo "readelf lists no libQt6Core among the NEEDED of $program:"; echo "$needed"; exit 1; }
loaded="$(ldd "$program" | awk '$2 == "=>" {print $1}')"
status=0
for lib in "${late[@]}" libssl.so libcrypto.so; do
  # A late library by its soname; OpenSSL in any version.
  pattern="^${lib//./\\.}"
  [[ "$lib" == *.so ]] && pattern="$pattern\\.[0-9.]+\$" || pattern="$pattern\$"
  if grep -qE "$pattern" <<< "$needed"; then echo "$program links $lib (readelf -d: NEEDED)"; status=1
  elif grep -qE "$pattern" <<< "$loaded"; then echo "a library that $program links loads $lib (ldd)"; status=1
  fi
done
[ "$status" -ne 0 ] || echo "$program links none of: ${late[*]} libssl libcrypto"
exit "$status"
