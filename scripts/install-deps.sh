#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need (scripts/deps.tsv),
# and makes every locale of its "locale" lines.
# Idempotent and quick when all is there (one dpkg-query, one locale -a): apt runs only for missing
# packages (and updates the package lists only then), localedef only for missing locales.
# Works as root, or through sudo for a normal user.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/deps.tsv"
mapfile -t wanted < <(grep -v '^#' "$list" | awk -F'\t' 'NF >= 3 && $3 != "" {print $3}' | sort -u)
mapfile -t wanted_locales < <(grep -v '^#' "$list" | awk -F'\t' '$1 == "locale" && $2 != "" {print $2}' | sort -u)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    echo "install-deps: need root or sudo to run: $*" >&2
    exit 1
  fi
}

declare -A installed=()
while read -r status name; do
  if [ "$status" = ii ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 2> /dev/null)
missing=()
for p in "${wanted[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale "de_DE.UTF-8" is listed by locale -a as "de_DE.utf8".
locale_key() { local l="${1,,}"; printf '%s' "${l/.utf-8/.utf8}"; }
declare -A have_locale=()
while read -r l; do have_locale[$(locale_key "$l")]=1; done < <(locale -a 2> /dev/null)
for loc in "${wanted_locales[@]}"; do
  lang="${loc%%.*}"
  charmap="${loc#*.}"
  # Enabled in /etc/locale.gen as well: an upgrade of the package locales runs locale-gen, which
  # rebuilds the locale archive from that file alone.
  if ! grep -qxF "$loc $charmap" /etc/locale.gen 2> /dev/null; then
    if grep -qxF "# $loc $charmap" /etc/locale.gen 2> /dev/null; then
      as_root sed -i "s/^# $loc $charmap\$/$loc $charmap/" /etc/locale.gen
    else
      printf '%s %s\n' "$loc" "$charmap" | as_root tee -a /etc/locale.gen > /dev/null
    fi
  fi
  [ -n "${have_locale[$(locale_key "$loc")]:-}" ] && continue
  if [ ! -f "/usr/share/i18n/locales/$lang" ]; then
    echo "install-deps: cannot make locale $loc: /usr/share/i18n/locales/$lang is missing (package locales)" >&2
    exit 1
  fi
  echo "Making locale $loc"
  as_root localedef -i "$lang" -f "$charmap" "$loc"
  if ! locale -a 2> /dev/null | grep -qixF "$(locale_key "$loc")"; then
    echo "install-deps: localedef ran, but locale -a does not list $loc" >&2
    exit 1
  fi
done
