#!/usr/bin/env bash
# Starts the real program from a throwaway copy of its folder on the given Qt platform, waits
# until its start-up has run, asks it to close as a session end does (SIGTERM) and checks that
# it ended cleanly after its whole close sequence (Options.INI written). The history is long
# enough that a close from the window would ask about deleting it; a close from a signal keeps it
# and saves it without asking.
#   start_close.sh <vvi executable> <platform: offscreen|xcb>
set -euo pipefail
exe="$1"
platform="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$(dirname "$exe")/." "$work/"
find "$work" -maxdepth 1 -name 'tst_*' -delete
# A run of the program from the build folder leaves its data there; start as a new user does.
rm -rf "$work/Options.INI" "$work/History.Ini" "$work/BackUpOrganizer" "$work/Pictures"
{
  echo "## 01/02/2026"
  for i in $(seq 1200); do echo "/p/$i.jpg - "; done
} > "$work/History.Ini"

"$work/vvi" --version | grep -q '^Vantorell Virar Izezar 4.1$'

QT_QPA_PLATFORM="$platform" "$work/vvi" &
pid=$!
for _ in $(seq 300); do
  [ -d "$work/BackUpOrganizer" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "vvi ended during start-up"; exit 1; }
  sleep 0.1
done
[ -d "$work/BackUpOrganizer" ] || { echo "start-up did not finish"; kill -KILL "$pid"; exit 1; }
[ ! -e "$work/Options.INI" ] || { echo "Options.INI written before close"; exit 1; }

kill -TERM "$pid"
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the close did not end"
  kill -KILL "$pid"
  exit 1
fi
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "vvi ended with status $status"; exit 1; }
lines=$(wc -l < "$work/Options.INI")
[ "$lines" -eq 36 ] || { echo "Options.INI has $lines lines"; exit 1; }
entries=$(grep -c '^/p/' "$work/History.Ini" || true)
[ "$entries" -eq 1200 ] || { echo "History.Ini keeps $entries of 1200 entries"; exit 1; }
echo "started and closed cleanly on $platform"
