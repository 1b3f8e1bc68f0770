#!/usr/bin/env bash
# End to end: another program drags two files onto the running window through the X
# server's drag-and-drop protocol (XDND) under Xvfb. The question is answered with Return,
# and both "[S]" results must appear on disk with the expected text.
# Usage: drop_from_another_program.sh <quillmend> <drag source> <fixtures folder>
# Exit 77 (skipped) where no X server can start.
set -uo pipefail

app="$1"
source_program="$2"
fixtures="$3"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

for tool in Xvfb xdotool xdpyinfo xprop; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done

pids=()
work="$(mktemp -d)"
cleanup() {  # the programs first, the X server last
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: the first free one from 140 on.
. "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 140 149 "$work/xvfb.log" ||
  skip "no X server could start on displays :140 to :149: $(tail -1 "$work/xvfb.log")"
pids+=("$xvfb_pid")
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

files="$work/files"
mkdir -p "$files"
cp "$fixtures/novel-cp949.txt" "$files/a.txt"
cp "$fixtures/novel-cp949.txt" "$files/소설 2권.txt"

"$app" >"$work/app.log" 2>&1 &
pids+=($!)
"$source_program" "$files/a.txt" "$files/소설 2권.txt" >"$work/source.log" 2>&1 &
pids+=($!)

wait_window() {  # name pattern -> window id
  timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1
}
occurrences() {  # pattern -> how many lines of the drag source's report match it
  grep -c "$1" "$work/source.log"
}
wait_report() {  # pattern count -> true once the drag source has reported it count times
  local _
  for _ in $(seq 300); do
    [ "$(occurrences "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
main_window="$(wait_window '^Quillmend ')"
[ -n "$main_window" ] || fail "the main window did not show: $(cat "$work/app.log")"
source_window="$(wait_window '^quillmend-dragsource$')"
[ -n "$source_window" ] || fail "the drag source did not show: $(cat "$work/source.log")"
# Mapped is not enough: the window must also have told the X server that it takes drops.
for _ in $(seq 300); do
  xprop -id "$main_window" XdndAware 2>/dev/null | grep -q '=' && break
  sleep 0.1
done
xprop -id "$main_window" XdndAware | grep -q '=' || fail "the main window never registered for drops"

# Press on the source, wait until its drag runs, move onto the main window (at the top left
# corner), and let go only once the window has answered that it takes the files as a copy.
gesture() {
  local running accepted
  running=$(( $(occurrences '^drag running') + 1 ))
  accepted=$(( $(occurrences '^target action: copy') + 1 ))
  xdotool mousemove --sync 1000 575
  xdotool mousedown 1
  if ! wait_report '^drag running' "$running"; then
    xdotool mouseup 1
    return 1
  fi
  local step
  for step in $(seq 1 12); do
    xdotool mousemove --sync $((1000 - step * 60)) $((575 - step * 33))
  done
  xdotool mousemove --sync 300 200
  if ! wait_report '^target action: copy' "$accepted"; then
    xdotool mousemove --sync 1000 575
    xdotool mouseup 1
    return 1
  fi
  xdotool mouseup 1
}

# Nothing changes before the question is answered, so a gesture that brought no question can
# simply be made again.
confirm=""
for attempt in 1 2 3; do
  gesture || echo "attempt $attempt: the drag did not reach the window"
  confirm="$(wait_window '^Confirm$')"
  [ -n "$confirm" ] && break
  # The next press needs the last drag to have ended.
  wait_report '^drop action' "$attempt" || true
  echo "attempt $attempt: no question box"
done
[ -n "$confirm" ] || fail "no question box after the drop: $(cat "$work/app.log" "$work/source.log")"
xdotool windowfocus --sync "$confirm" && xdotool key Return

for _ in $(seq 300); do
  [ -f "$files/[S]a.txt" ] && [ -f "$files/[S]소설 2권.txt" ] && break
  sleep 0.1
done
information="$(wait_window '^Information$')"
[ -n "$information" ] || fail "no summary box after the run: $(ls "$files")"
xdotool windowfocus --sync "$information" && xdotool key Return

for name in "a.txt" "소설 2권.txt"; do
  [ -f "$files/[S]$name" ] || fail "[S]$name was not written; the folder holds: $(ls "$files")"
  cmp -s "$files/[S]$name" "$fixtures/novel-cp949.expected.txt" || fail "[S]$name is not the expected result"
done
grep -q "drop action: copy" "$work/source.log" || fail "the drag source did not see a copy: $(cat "$work/source.log")"
echo "passed: both files dropped from another program were converted and saved"
