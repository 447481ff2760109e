#!/usr/bin/env bash
# The program starts offscreen, shows its window, and ends cleanly (exit code 0) when asked to
# close by the session.
set -u
program="$1"
export QT_QPA_PLATFORM=offscreen
export XDG_DATA_HOME="$(mktemp -d)" XDG_CONFIG_HOME="$(mktemp -d)"
"$program" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; echo "the program ended by itself (exit code $?)"; exit 1
fi
kill -TERM "$pid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"; echo "the program did not close within 5 s"; exit 1
fi
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || { echo "the program closed with exit code $rc"; exit 1; }
echo "started and closed cleanly"
