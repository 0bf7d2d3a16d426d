#!/usr/bin/env bash
# The real program under the openbox window manager keeps its main window where the user left it:
# Options.INI lines 3 and 4 hold the left and top of the outer frame (title bar and border
# included), lines 5 and 6 the height and width of the inside. Two starts in a row must bring the
# window back to exactly the same place and size, both after a plain close and after a close
# while maximised (the file has no line for "maximised": the window comes back at its normal
# place). Run inside an X server of its own (xvfb-run); the window manager is started here.
#   window_place.sh <vvi executable>
set -euo pipefail
exe="$1"
work="$(mktemp -d)"
wm=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$(dirname "$exe")/." "$work/"
find "$work" -maxdepth 1 -name 'tst_*' -delete
rm -rf "$work/Options.INI" "$work/History.Ini" "$work/Colors.Ini" "$work/FldrList.Ini" \
  "$work/BackUpOrganizer" "$work/Pictures"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

window=""
start() {
  rm -rf "$work/BackUpOrganizer"
  QT_QPA_PLATFORM=xcb "$work/vvi" "$@" >"$work/vvi.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    [ -d "$work/BackUpOrganizer" ] && break
    kill -0 "$pid" 2>/dev/null || fail "vvi ended during start-up: $(cat "$work/vvi.log")"
    sleep 0.1
  done
  # Start-up ends by hiding the splash; the main window is the one normal window shown.
  local candidate type splash
  window=""
  for _ in $(seq 300); do
    window=""
    splash=0
    for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      type=$(xprop -id "$candidate" _NET_WM_WINDOW_TYPE 2>/dev/null || true)
      case "$type" in
      *SPLASH*) splash=1 ;;
      *NORMAL*) window=$candidate ;;
      esac
    done
    [ -n "$window" ] && [ "$splash" -eq 0 ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no main window"
}

stop() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "vvi ended with status $status"
}

# "left top height width" of the main window as the X server has it: the frame's corner is the
# inside's corner less the frame extents the window manager announces.
shown_place() {
  local info extents x y w h left top
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || { echo "unframed"; return; }
  IFS=, read -r left _ top _ <<<"$extents"
  echo "$((x - left)) $((y - top)) $h $w"
}

stored_place() {
  sed -n '3,6p' "$work/Options.INI" | tr -d '\r' | paste -sd ' '
}

# Waits until the window shows at "$1" (left top height width).
expect_shown() {
  local seen=""
  for _ in $(seq 100); do
    seen=$(shown_place)
    [ "$seen" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window shown at '$seen', expected '$1'"
}

is_maximised() {
  xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' &&
    xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ'
}

# A first start puts the frame at 8, 10, also when a window opened at start-up widens the main
# window, and writes Options.INI; then the place is set as another start had left it.
printf 'a note\r\n' >"$work/note.txt"
start "$work/note.txt"
for _ in $(seq 100); do
  read -r left top _ _ <<<"$(shown_place)"
  [ "$left $top" = "8 10" ] && break
  sleep 0.1
done
[ "$left $top" = "8 10" ] || fail "first start shown at $left $top"
stop
sed -i '3s/.*/100\r/;4s/.*/120\r/;5s/.*/600\r/;6s/.*/900\r/' "$work/Options.INI"
[ "$(stored_place)" = "100 120 600 900" ] || fail "could not prepare Options.INI"

for round in 1 2; do
  start
  expect_shown "100 120 600 900"
  stop
  [ "$(stored_place)" = "100 120 600 900" ] ||
    fail "plain start $round stored '$(stored_place)'"
done

for round in 1 2; do
  start
  expect_shown "100 120 600 900"
  # As a user does: a double click on the title bar.
  read -r left top _ width <<<"$(shown_place)"
  title=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | cut -d, -f3 | tr -d ' ')
  xdotool mousemove "$((left + width / 2))" "$((top + title / 2))" click --repeat 2 --delay 100 1
  for _ in $(seq 100); do is_maximised && break; sleep 0.1; done
  is_maximised || fail "the window manager did not maximise the window"
  # The maximised window fills the screen with its title bar on it.
  read -r left top _ _ <<<"$(shown_place)"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] || fail "maximised window at $left $top"
  stop
  [ "$(stored_place)" = "100 120 600 900" ] ||
    fail "maximised start $round stored '$(stored_place)'"
done

start
is_maximised && fail "the window came back maximised"
expect_shown "100 120 600 900"
stop
echo "window place kept across starts, plain and maximised"
