#!/usr/bin/env bash
# scripts/deps.tsv must name everything a fresh Debian machine needs for the build, the program
# and the tests, because scripts/install-deps.sh installs only what it names. On a machine where
# the packages are all installed a missing line is invisible, so this check asks dpkg instead:
# every file the build and the tests use must belong to a listed package or to a package that a
# listed one depends on (Depends and Pre-Depends, recursively), or to the base system (Essential
# and Priority "required" packages, which every Debian installation has). The files checked:
#   - every file the configure step read (CMake package configurations, find modules), the build
#     tools and package folders of CMakeCache.txt, the pkg-config files of the modules the build
#     asks for (and of the modules they require), and every library the linker read;
#   - every system header the compiler read (the dependency files of the build);
#   - every shared library the built programs load (ldd);
#   - every command the shell scripts run, the programs the C++ and Python code starts, the Python
#     modules they import, the /usr files they name, the time zones, Qt platform plugins and fonts
#     they ask for, and the locales they use (which must also be "locale" lines of the list).
# It also checks that every find_package, pkg_check_modules and find_path name is listed.
#   scripts/check-deps.sh [BUILD_DIR [PROGRAM]]     (defaults: build/ and build/OrloCalculator)
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
program="$(realpath -m "${2:-$build/OrloCalculator}")"
list="$root/scripts/deps.tsv"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Problems go to a file too: some are found in pipelines, whose variables the script never sees.
problem() { printf '%s\n' "$*" | tee -a "$tmp/problems"; }
# need <file> <what uses it>; need_all <what uses them> takes the files from stdin. The files of the
# project and of the build, and files that do not exist, are dropped at the end.
need() { printf '%s\t%s\n' "$1" "$2" >> "$tmp/needs"; }
need_all() { awk -v why="$1" '{print $0 "\t" why}' >> "$tmp/needs"; }
: > "$tmp/needs"
: > "$tmp/problems"

[ -f "$build/CMakeCache.txt" ] || { echo "no configured build in $build (run cmake -S . -B build first)"; exit 1; }
[ -x "$program" ] || { echo "the program $program is not built"; exit 1; }

# Files of the project: everything but .git and build folders.
find "$root" \( -name .git -o -path "$build" -o -path "$root/build*" \) -prune -o -type f -print > "$tmp/files"
pick() { grep -E "$1" "$tmp/files" || true; }
mapfile -t cmake_files < <(pick '/CMakeLists\.txt$|\.cmake$')
mapfile -t shell_files < <(pick '\.sh$|/\.ci/[^/]*$')
mapfile -t python_files < <(pick '\.py$')
mapfile -t cpp_files < <(pick '\.(cpp|h)$')
# What the tests and scripts use: tests/, scripts/, the top-level scripts and every CMakeLists.txt.
mapfile -t test_files < <(awk -v r="$root/" 'index($0, r) == 1 { f = substr($0, length(r) + 1)
  if (f ~ /^(tests|scripts)\// || f ~ /^[^\/]*\.sh$/ || f ~ /(^|\/)CMakeLists\.txt$/) print }' "$tmp/files")

# --- Every name the CMake files look for is a line of the list. ---
declare -A in_list=()
while IFS=$'\t' read -r kind name _; do in_list["$kind $name"]=1; done < <(grep -v '^#' "$list")
listed() { [ -n "${in_list["$1 $2"]:-}" ]; }
for name in $(grep -ho 'find_package([A-Za-z0-9_]*' "${cmake_files[@]}" | sed 's/find_package(//' | sort -u); do
  if [ "$name" = PkgConfig ]; then
    listed tool pkg-config || problem "not listed: tool pkg-config (for find_package(PkgConfig))"
  else
    listed cmake "$name" || problem "not listed: find_package($name)"
  fi
done
for mod in $(grep -ho 'pkg_check_modules([^)]*)' "${cmake_files[@]}" | sed 's/pkg_check_modules(//; s/)//' | tr ' ' '\n' | grep -v -E '^(REQUIRED|IMPORTED_TARGET|QUIET|[A-Z_]+)$' | sort -u); do
  listed pkg "$mod" || problem "not listed: pkg-config module $mod"
done
for hdr in $(grep -ho 'find_path([A-Z_]* NAMES [^ )]*' "${cmake_files[@]}" | awk '{print $3}' | sort -u); do
  listed header "$hdr" || problem "not listed: header $hdr"
done

# --- The packages: what is installed, what the list names. ---
dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}\t${Depends}\n' > "$tmp/status"
grep -v '^#' "$list" | awk -F'\t' 'NF >= 3 && $3 != "" {print $3}' | sort -u > "$tmp/listed"
awk -F'\t' 'NR == FNR { if ($2 ~ /^ii/) ok[$1] = 1; next } !($1 in ok)' "$tmp/status" "$tmp/listed" > "$tmp/absent"
while read -r p; do problem "listed package $p is not installed (scripts/install-deps.sh installs it)"; done < "$tmp/absent"

# --- What the configure step read. ---
if [ -f "$build/CMakeFiles/Makefile.cmake" ]; then
  # Paths there are relative to the build folder, or absolute.
  awk -v b="$build/" '/^set\(CMAKE_MAKEFILE_DEPENDS/ {on = 1; next} on && /^ *\)/ {exit}
    on {gsub(/^ *"|" *$/, ""); print (/^\// ? "" : b) $0}' "$build/CMakeFiles/Makefile.cmake" > "$tmp/configure"
elif [ -f "$build/build.ninja" ]; then
  awk '/^build build\.ninja:/ {on = 1} on {print} on && !/\$$/ {exit}' "$build/build.ninja" \
    | tr ' ' '\n' | grep '^/' > "$tmp/configure" || true
else
  echo "cannot tell which files the configure step read: $build has neither CMakeFiles/Makefile.cmake nor build.ninja"; exit 1
fi
[ -s "$tmp/configure" ] || { echo "the list of files the configure step read is empty ($build)"; exit 1; }
need_all "read by the configure step" < "$tmp/configure"
# The cache: the build tools, and the configuration file of each package folder (<Name>Config.cmake
# or <name>-config.cmake, what find_package reads). Libraries that a find module found but nothing
# links (optional parts of FindOpenGL, say) do not count.
while IFS=$'\t' read -r name f; do
  if [[ "$name" == *_DIR ]]; then
    pkg="${name%_DIR}"
    for c in "$f/${pkg}Config.cmake" "$f/${pkg,,}-config.cmake"; do
      if [ -f "$c" ]; then need "$c" "CMakeCache.txt: $name"; fi
    done
  elif [ -f "$f" ]; then
    need "$f" "CMakeCache.txt: $name"
  fi
done < <(awk '/^(CMAKE_[A-Z_]+|[A-Za-z_]+_EXECUTABLE|[A-Za-z0-9_]+_DIR):(FILEPATH|PATH|INTERNAL)=\// {
           name = $0; sub(/:.*/, "", name); print name "\t" substr($0, index($0, "=") + 1)}' "$build/CMakeCache.txt")
# The pkg-config files of the modules the build asks for, and of the modules they require.
mapfile -t modules < <(grep -ho 'pkg_check_modules([^)]*)' "${cmake_files[@]}" | sed 's/pkg_check_modules(//; s/)//' \
  | tr ' ' '\n' | grep -v -E '^(REQUIRED|IMPORTED_TARGET|QUIET|[A-Z_]+)$' | sort -u)
declare -A seen_module=()
while [ ${#modules[@]} -gt 0 ]; do
  for mod in "${modules[@]}"; do seen_module[$mod]=1; done
  if ! pcs="$(pkg-config --path "${modules[@]}" 2>&1)"; then
    problem "pkg-config cannot find all of the modules ${modules[*]}: $pcs"
    break
  fi
  paste <(printf '%s\n' "$pcs") <(printf 'pkg-config module %s\n' "${modules[@]}") >> "$tmp/needs"
  mapfile -t required < <(pkg-config --print-requires --print-requires-private "${modules[@]}" | awk '{print $1}' | sort -u)
  modules=()
  for mod in "${required[@]}"; do [ -n "${seen_module[$mod]:-}" ] || modules+=("$mod"); done
done
# What the linker read.
find "$build" -name link.txt -print0 | xargs -0 -r cat | tr ' ' '\n' | { grep '^/' || true; } | sort -u \
  | need_all "linked into a program of the build"

# --- The system headers the compiler read. ---
find "$build" -name '*.o.d' -print0 | xargs -0 -r cat | tr ' \\' '\n\n' | grep '^/' | sort -u > "$tmp/headers" || true
if [ ! -s "$tmp/headers" ] && [ -f "$build/build.ninja" ]; then
  make_program="$(sed -n 's/^CMAKE_MAKE_PROGRAM:FILEPATH=//p' "$build/CMakeCache.txt")"
  "$make_program" -C "$build" -t deps | awk '/^    \// {print $1}' | sort -u > "$tmp/headers"
fi
[ -s "$tmp/headers" ] || problem "no compiler dependency files in $build: build the project before this check"
need_all "a header the build includes" < "$tmp/headers"

# --- The shared libraries of the built programs (the program, the tests, the benchmarks). ---
{ echo "$program"; find "$build" -path "$build/CMakeFiles" -prune -o -type f -perm -u+x -print; } \
  | sed '/^$/d' | sort -u > "$tmp/executables"
# ldd of the program names its dynamic loader; asked directly, the loader lists the libraries of the
# other programs many times faster than ldd does.
mkdir "$tmp/ldd"
{ printf '%s\n' "${program#"$build"/}"; ldd "$program" 2>&1 || true; } > "$tmp/ldd/0"
loader="$(awk '$1 ~ /^\/.*\/ld-linux/ && $2 != "=>" {print $1; exit}' "$tmp/ldd/0")"
i=0
while read -r exe; do
  i=$((i + 1))
  if [ "$exe" = "$program" ]; then continue; fi
  if [ -n "$loader" ]; then
    { printf '%s\n' "${exe#"$build"/}"; "$loader" --list "$exe" 2>&1 || true; } > "$tmp/ldd/$i"
  else
    { printf '%s\n' "${exe#"$build"/}"; ldd "$exe" 2>&1 || true; } > "$tmp/ldd/$i"
  fi
done < "$tmp/executables"
awk 'FNR == 1 { exe = $0; next }
  / => not found/ { print "missing\t" $1 "\t" exe; next }
  / => \// { print "lib\t" $3 "\t" exe; next }
  /^\t\// { print "lib\t" $1 "\t" exe }' "$tmp/ldd"/* > "$tmp/libs"
grep -q "	${program#"$build"/}\$" "$tmp/libs" || problem "ldd printed no libraries of $program"
awk -F'\t' '$1 == "missing" {print "library " $2 " of " $3 " is not found on this machine"}' "$tmp/libs" \
  | while read -r line; do problem "$line"; done
awk -F'\t' '$1 == "lib" {print $2 "\tlinked by " $3}' "$tmp/libs" >> "$tmp/needs"

# --- Commands the scripts and tests run. ---
declare -A builtin=()
while read -r b; do builtin[$b]=1; done < <(compgen -b; compgen -k)
# need_command <name> <where> <must exist: 1, or 0 for names that may not be commands>
# A command counts where Debian installs it, whatever PATH finds first (a pyenv shim, /usr/local).
need_command() {
  [ -n "${builtin[$1]:-}" ] && return 0
  local d other
  if [[ "$1" == /* ]]; then
    if [ -x "$1" ]; then need "$1" "command $1 ($2)"; elif [ "$3" = 1 ]; then problem "command $1 ($2) is not installed"; fi
    return 0
  fi
  for d in /usr/bin /usr/sbin /bin /sbin; do
    if [ -x "$d/$1" ] && [ ! -d "$d/$1" ]; then need "$d/$1" "command $1 ($2)"; return 0; fi
  done
  if other="$(type -P "$1")"; then problem "command $1 ($2) comes from no Debian package: only $other has it"
  elif [ "$3" = 1 ]; then problem "command $1 ($2) is not installed"; fi
}
if [ ${#shell_files[@]} -gt 0 ]; then
  while IFS=$'\t' read -r cmd where; do
    # sudo is how a normal user reaches root for the installation; no list can install it.
    [ "$cmd" = sudo ] && continue
    need_command "$cmd" "${where#"$root"/}" 1
  done < <(awk -f "$root/scripts/shell-commands.awk" "${shell_files[@]}" | sort -u -t$'\t' -k1,1)
fi
# Programs that C++ code starts or looks for, and Python code runs.
grep -HnoE '(findExecutable|\.start|startDetached|QProcess::execute)\((QStringLiteral|QLatin1String|QString)?\(?"[A-Za-z0-9_.+-]+"' \
  "${cpp_files[@]}" /dev/null | sed -E 's/^([^:]*:[0-9]+):.*"([^"]+)"$/\2\t\1/' | sort -u -t$'\t' -k1,1 > "$tmp/started" || true
grep -HnoE 'subprocess\.[a-z_]+\(\s*\[\s*["'\''][A-Za-z0-9_.+-]+["'\'']' "${python_files[@]}" /dev/null \
  | sed -E 's/^([^:]*:[0-9]+):.*["'\'']([^"'\'']+)["'\'']$/\2\t\1/' | sort -u -t$'\t' -k1,1 >> "$tmp/started" || true
while IFS=$'\t' read -r cmd where; do need_command "$cmd" "started in ${where#"$root"/}" 1; done < "$tmp/started"
# Programs that the tests run through CMake (add_test COMMAND ...); targets of the build are not commands.
grep -HnoE 'COMMAND +[A-Za-z][A-Za-z0-9_.+-]*( |\)|$)' "${cmake_files[@]}" | sed -E 's/^([^:]*:[0-9]+):COMMAND +([^ )]*).*/\2\t\1/' \
  | sort -u -t$'\t' -k1,1 | while IFS=$'\t' read -r cmd where; do need_command "$cmd" "${where#"$root"/}" 0; done

# --- Python modules: imports of the Python files, and imports in the Python code that tests pass
# to python3 -c. Modules that cannot be found count only for .py files. ---
{
  grep -HnE '^\s*(import|from)\s+[A-Za-z_]' "${python_files[@]}" /dev/null | sed -E 's/^([^:]*:[0-9]+):\s*/1\t\1:/' || true
  grep -HnoE '(["'\'';]|\\n)\s*(import\s+[A-Za-z_][A-Za-z0-9_., ]*|from\s+[A-Za-z_][A-Za-z0-9_.]*\s+import)' \
    "${test_files[@]}" /dev/null | grep -v '\.py:' | sed -E 's/^([^:]*:[0-9]+):["'\'';]*(\\n)?\s*/\1:/; s/^([^:]*:[0-9]+):/0\t\1:/' || true
} | awk -F'\t' '{ split($2, a, ":"); where = a[1] ":" a[2]; stmt = substr($2, length(where) + 2)
    if (stmt ~ /^from/) { split(stmt, t, /[ \t]+/); mods = t[2] } else { mods = stmt; sub(/^import[ \t]+/, "", mods) }
    n = split(mods, m, ","); for (i = 1; i <= n; i++) { x = m[i]; sub(/^[ \t]+/, "", x); sub(/[ \t].*/, "", x); sub(/\..*/, "", x)
      if (x ~ /^[A-Za-z_][A-Za-z0-9_]*$/) print x "\t" where "\t" $1 } }' | sort -u -t$'\t' -k1,1 > "$tmp/imports"
if [ -s "$tmp/imports" ]; then
  if [ -x /usr/bin/python3 ]; then
    dirs="$(printf '%s\n' "${python_files[@]}" | xargs -r -d '\n' dirname | sort -u | paste -sd:)"
    cut -f1 "$tmp/imports" | PYTHONPATH="$dirs" /usr/bin/python3 -c '
import importlib.util, sys
for name in sys.stdin.read().split():
    try:
        spec = importlib.util.find_spec(name)
    except (ImportError, ValueError):
        spec = None
    origin = "" if spec is None else (spec.origin or (list(spec.submodule_search_locations or [""])[0] + "/"))
    print(name + "\t" + origin)' > "$tmp/modules"
    while IFS=$'\t' read -r mod where strict; do
      origin="$(awk -F'\t' -v m="$mod" '$1 == m {print $2; exit}' "$tmp/modules")"
      case "$origin" in
        /*) need "$origin" "python module $mod (${where#"$root"/})" ;;
        built-in|frozen) ;;
        *) if [ "$strict" = 1 ]; then problem "python module $mod (${where#"$root"/}) is not installed"; fi ;;
      esac
    done < "$tmp/imports"
  else
    problem "/usr/bin/python3 (package python3) is not installed: cannot check the python modules the scripts import"
  fi
fi

# --- Files named by absolute path, time zones, Qt platform plugins, fonts, locales. ---
grep -HnoE '/usr/(bin|sbin|lib|lib64|libexec|share|include)/[A-Za-z0-9_.+/-]+' "${test_files[@]}" "${python_files[@]}" /dev/null \
  | sort -u -t: -k3 | while IFS=: read -r file line f; do
    if [ -f "$f" ]; then need "$f" "named in ${file#"$root"/}:$line"; fi
  done
grep -HnoE '\bTZ=[A-Za-z_]+/[A-Za-z_/+-]+' "${test_files[@]}" /dev/null | sort -u -t: -k3 | while IFS=: read -r file line tz; do
  tz="${tz#TZ=}"
  if [ -f "/usr/share/zoneinfo/$tz" ]; then need "/usr/share/zoneinfo/$tz" "time zone $tz (${file#"$root"/}:$line)"
  else problem "time zone $tz (${file#"$root"/}:$line) is not installed (/usr/share/zoneinfo/$tz)"; fi
done
qtcore="$(awk -F'\t' '$2 ~ /\/libQt6Core\.so/ {print $2; exit}' "$tmp/libs")"
grep -HnoE '\bQT_QPA_PLATFORM=[a-z]+' "${test_files[@]}" /dev/null | sort -u -t: -k3 | while IFS=: read -r file line qpa; do
  qpa="${qpa#QT_QPA_PLATFORM=}"
  plugin="$(dirname "${qtcore:-Qt6Core}")/qt6/plugins/platforms/libq$qpa.so"
  if [ -z "$qtcore" ]; then problem "Qt platform $qpa (${file#"$root"/}:$line): the program does not load Qt6Core"
  elif [ -f "$plugin" ]; then need "$plugin" "Qt platform $qpa (${file#"$root"/}:$line)"
  else problem "Qt platform plugin $qpa (${file#"$root"/}:$line) is not installed ($plugin)"; fi
done
grep -HnoE '(QFont( [A-Za-z_][A-Za-z0-9_]*)?|setFamily)\((QStringLiteral|QLatin1String|QString)?\(?"[^"]+"' "${cpp_files[@]}" /dev/null \
  | sed -E 's/^([^:]*:[0-9]+):.*"([^"]+)"$/\2\t\1/' | sort -u -t$'\t' -k1,1 > "$tmp/fonts" || true
if [ -s "$tmp/fonts" ]; then
  if command -v fc-match > /dev/null; then
    while IFS=$'\t' read -r family where; do
      IFS=$'\t' read -r got file < <(fc-match -f '%{family[0]}\t%{file}\n' "$family")
      if [ "${got,,}" = "${family,,}" ]; then need "$file" "font $family (${where#"$root"/})"
      else problem "font $family (${where#"$root"/}) is not installed (fontconfig offers $got instead)"; fi
    done < "$tmp/fonts"
  else
    problem "fc-match (package fontconfig) is not installed: cannot check the fonts the program asks for"
  fi
fi
locale -a 2> /dev/null | sed 's/\.utf8$/.UTF-8/I' | sort -u > "$tmp/locales"
{ grep -v '^#' "$list" | awk -F'\t' '$1 == "locale" {print $2 "\tscripts/deps.tsv"}'
  grep -HnoE '\b[a-z]{2,3}_[A-Z]{2}\.(UTF-8|utf8)\b' "${test_files[@]}" /dev/null | grep -v '/deps\.tsv:' \
    | awk -F: -v r="$root/" '{sub(/\.utf8$/, ".UTF-8", $3); f = $1; sub(r, "", f); print $3 "\t" f ":" $2}'
} | sort -u -t$'\t' -k1,1 | while IFS=$'\t' read -r loc where; do
  listed locale "$loc" || problem "not listed: locale $loc ($where); add a line \"locale	$loc	locales\" to scripts/deps.tsv"
  grep -qxF "$loc" "$tmp/locales" || problem "locale $loc ($where) does not exist on this machine (scripts/install-deps.sh makes it)"
done

# --- Whose are the files? ---
# The path as used, with ".." resolved but not symbolic links, decides: it is what a fresh machine
# must have. Only when dpkg does not know that path (an alternatives link, a file a maintainer
# script made) does the file it finally points to count.
awk -F'\t' -v r="$root/" -v b="$build/" '/^\// && index($1 "/", r) != 1 && index($1 "/", b) != 1' "$tmp/needs" \
  | sort -u -t$'\t' -k1,1 > "$tmp/needs.all"
cut -f1 "$tmp/needs.all" | xargs -r -d '\n' stat -c '%n' -- 2> /dev/null > "$tmp/existing" || true
awk -F'\t' 'NR == FNR {there[$0] = 1; next} $1 in there' "$tmp/existing" "$tmp/needs.all" > "$tmp/needs.unique"
cut -f1 "$tmp/needs.unique" | xargs -r -d '\n' realpath -s -m -- > "$tmp/lexical"
cut -f1 "$tmp/needs.unique" | xargs -r -d '\n' realpath -m -- > "$tmp/real"
paste "$tmp/lexical" "$tmp/real" <(cut -f2 "$tmp/needs.unique") > "$tmp/resolved"
awk -F'\t' -v listfile="$tmp/listed" '
  # Debian 12 merged /bin, /sbin and /lib into /usr, but dpkg still knows many files by their old paths.
  function canon(p) { if (p ~ /^\/(bin|sbin|lib|lib32|lib64|libx32)\//) p = "/usr" p; return p }
  function clean(d) { gsub(/\([^)]*\)/, "", d); gsub(/:[a-z0-9]+/, "", d); gsub(/[ \t]/, "", d); return d }
  function add(p) { if (!(p in keep)) { keep[p] = 1; queue[++qn] = p } }
  function follow(p,   groups, g, ng, alts, na, a, x) {
    ng = split(deps[p], groups, ",")
    for (g = 1; g <= ng; g++) {
      na = split(groups[g], alts, "|")
      for (a = 1; a <= na; a++) {
        x = clean(alts[a])
        if (x in installed) { add(x); break }
        if (x in provider) { add(provider[x]); break }
      }
    }
  }
  FILENAME == listfile { add($1); next }
  FILENAME ~ /\/status$/ {
    if ($2 !~ /^ii/) next
    installed[$1] = 1; deps[$1] = deps[$1] "," $6 "," $7
    if ($3 == "yes" || $4 == "required") base[$1] = 1
    np = split($5, pv, ","); for (i = 1; i <= np; i++) { v = clean(pv[i]); if (v != "" && !(v in provider)) provider[v] = $1 }
    next
  }
  FILENAME ~ /\/resolved$/ { n++; lex[n] = canon($1); real[n] = canon($2); why[n] = $3; want[lex[n]] = 1; want[real[n]] = 1; next }
  FNR == 1 { pkg = FILENAME; sub(/.*\//, "", pkg); sub(/\.list$/, "", pkg); sub(/:.*/, "", pkg) }
  { p = canon($0); if (p in want) owners[p] = owners[p] " " pkg }
  END {
    for (p in base) add(p)
    for (q = 1; q <= qn; q++) follow(queue[q])
    for (i = 1; i <= n; i++) {
      o = (lex[i] in owners) ? owners[lex[i]] : (real[i] in owners) ? owners[real[i]] : ""
      if (o == "") { print "-\t" lex[i] "\t" why[i]; continue }
      k = split(o, os, " "); ok = 0; names = ""
      for (j = 1; j <= k; j++) { if (os[j] in keep) ok = 1; names = names (names == "" ? "" : " or ") os[j] }
      if (!ok) print names "\t" lex[i] "\t" why[i]
    }
  }' "$tmp/listed" "$tmp/status" "$tmp/resolved" /var/lib/dpkg/info/*.list | sort > "$tmp/unlisted"
awk -F'\t' '
  $1 == "-" { print "no Debian package holds " $2 " (" $3 "): a fresh machine will not have it"; next }
  $1 != last { if (more) print "    ... and " more " more"; more = 0; shown = 0; last = $1
               print "missing package " $1 ": neither scripts/deps.tsv nor the dependencies of its packages include it; it holds" }
  shown < 3 { print "    " $2 " (" $3 ")"; shown++; next }
  { more++ }
  END { if (more) print "    ... and " more " more" }' "$tmp/unlisted"
if [ -s "$tmp/problems" ] || [ -s "$tmp/unlisted" ]; then exit 1; fi
echo "every package the build, the program and the tests use is in scripts/deps.tsv or a dependency of one of its packages"
