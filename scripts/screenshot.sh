#!/usr/bin/env bash
# Renders the main window, a page or a form to a PNG, offscreen (or under Xvfb with --xvfb).
#   scripts/screenshot.sh [--xvfb] <main|object name> <out.png> [WIDTHxHEIGHT]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
use_xvfb=0
if [ "${1:-}" = "--xvfb" ]; then use_xvfb=1; shift; fi
[ $# -ge 2 ] || { echo "usage: $0 [--xvfb] <main|object name> <out.png> [WxH]" >&2; exit 2; }
cmake --build "$root/build" --target orlo_screenshot -j"$(nproc)" >/dev/null
tool="$root/build/orlo_screenshot"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
if [ $use_xvfb -eq 1 ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$tool" "$@"
else
  QT_QPA_PLATFORM=offscreen exec "$tool" "$@"
fi
