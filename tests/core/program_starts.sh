#!/usr/bin/env bash
# A first start: the program starts offscreen, shows its window with the first-start wizard, and
# ends cleanly (exit code 0) when the session asks it to; a wizard left half way saves nothing;
# the start loads no image plugin.
# Every wait is for a condition (the window shown and idle, the process ended) with a time limit.
set -u
program="$1"
limit_s=60
home="$(mktemp -d)"
mkdir -p "$home/data" "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
export ORLO_IDLE_FILE="$home/idle"
# The time limit: a program still running then is killed (timeout passes SIGTERM on to it).
timeout -s KILL "$limit_s" "$program" >"$home/output.txt" 2>&1 &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null; rm -rf "$home"' EXIT

running() { [ -e "/proc/$pid/stat" ] && [ "$(cut -d' ' -f3 "/proc/$pid/stat")" != "Z" ]; }
fail() { echo "$1"; cat "$home/output.txt"; exit 1; }

while running && [ ! -e "$home/idle" ]; do sleep 0.02; done
if [ ! -e "$home/idle" ]; then
  wait "$pid"
  rc=$?
  [ "$rc" -eq 137 ] && fail "the window was not shown within $limit_s s"
  fail "the program ended before its window was shown (exit code $rc)"
fi
# The pictures of the start are the program's own, whose types it knows: no image plugin is
# loaded to find out what they are.
# (The program runs under timeout: its process is timeout's child.)
child="$(pgrep -P "$pid" | head -1)"
[ -n "$child" ] || fail "the program's process was not found"
plugins="$(grep -o '/plugins/imageformats/[^ ]*' "/proc/$child/maps" | sort -u)"
[ -z "$plugins" ] || fail "the start loaded image plugins: $plugins"
kill -TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq 137 ] && fail "the program did not end within $limit_s s"
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
[ -e "$home/data/OrloCalculator/Korvi.ini" ] && fail "a first start closed in the wizard wrote a settings file"
echo "started, showed the wizard and closed cleanly"
