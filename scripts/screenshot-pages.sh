#!/usr/bin/env bash
# Renders the main window and every page and settings tab, in English and German, with one tank,
# into a folder; two folders made before and after a change can be compared with `cmp`.
#   scripts/screenshot-pages.sh <out folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: $0 <out folder>" >&2; exit 2; }
out="$1"
mkdir -p "$out"
cmake --build "$root/build" --target orlo_screenshot -j"$(nproc)" >/dev/null
pages="main WaterParams TSAnimals TabSMyTasks TSSalting TSN3Wizard TSNOCircle TSPOCircle TSCycleSupport TSCycleTank
TSNOMinus TSNOPlus TSNORecipeRed TSNPORecipeeAdd TabSheet62 TSCAMAssistant TabSheet43 TabSheet2 TabSheet7 TabSheet25
TabSheet37 TabSheet38 TabSheet39 TabSheet42 TabSheet40 TabSheet41 TSCAMReqs TSConvert TabviewFAQs TSInfo TabSheet29
TabSheet4 TabSheet10 TabSheet13 TabSheet14 TabSheet18 TabSheet26 TabSheet27 TabSheet28 TabSheet30 TabSheet40b
TabSheet31 TabSheet32 TabSheet6 TabSheet17 TabSheet11 TabSheet1 TabSheet8 TabSheet9 TabSheet15 TabSheet5 TabSheet12
TSWebUpdate"
jobs=()
for lang in en de; do
  for p in $pages; do jobs+=("$lang $p"); done
done
printf '%s\n' "${jobs[@]}" | xargs -P "$(nproc)" -L 1 bash -c '
  lang=$0 page=$1
  if [ "$lang" = de ]; then export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8; else export LANG=C.UTF-8 LC_ALL=C.UTF-8; fi
  XDG_RUNTIME_DIR=$(mktemp -d) QT_QPA_PLATFORM=offscreen "'"$root"'/build/orlo_screenshot" "$page" "'"$out"'/$lang-$page.png" 1200x800 tank >/dev/null 2>&1 || echo "failed: $lang $page" >&2
'
# The forms rendered from a state of their own: name and the tool's argument.
forms="FormICPImport=icp=1:FM4711 FormHannaChecker=hanna=10:100 MeasureTimerForm=timer=1,3"
jobs=()
for lang in en de; do
  for f in $forms; do jobs+=("$lang ${f%%=*} ${f#*=}"); done
done
printf '%s\n' "${jobs[@]}" | xargs -P "$(nproc)" -L 1 bash -c '
  lang=$0 name=$1 arg=$2
  if [ "$lang" = de ]; then export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8; else export LANG=C.UTF-8 LC_ALL=C.UTF-8; fi
  XDG_RUNTIME_DIR=$(mktemp -d) QT_QPA_PLATFORM=offscreen "'"$root"'/build/orlo_screenshot" main "'"$out"'/$lang-$name.png" "$arg" >/dev/null 2>&1 || echo "failed: $lang $name" >&2
'
ls "$out" | wc -l
