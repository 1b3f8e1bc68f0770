#!/usr/bin/env bash
# End to end: a screen reader's listener (python3-pyatspi, subscribed to text changes as
# Orca is) on a private session bus and accessibility bus under Xvfb, while the driver opens,
# converts, saves, searches and wraps, reads UTF-8 and opens a large novel. Fails if the
# program dies or the listener reads text that is not the panes'.
# Usage: screen_reader.sh <driver> <listener.py> <file> <UTF-8 file>
# Exit 77 (skipped) where no X server or accessibility bus can start.
set -uo pipefail

driver="$1"
listener="$2"
file="$3"
utf8_file="$4"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

for tool in Xvfb xdpyinfo dbus-launch dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "$launcher is missing (at-spi2-core)"
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pyatspi' 2>/dev/null; then
    python="$candidate"
    break
  fi
done
[ -n "$python" ] || skip "no python3 with pyatspi (python3-pyatspi)"

pids=()
work="$(mktemp -d)"
bus_pid=""
cleanup() {  # the programs first, then the buses, the X server last
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -rf "$work"
}
xvfb=""
trap cleanup EXIT

# A display of our own: the first free one from 150 on.
. "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 150 159 "$work/xvfb.log" ||
  skip "no X server could start on displays :150 to :159: $(tail -1 "$work/xvfb.log")"
xvfb="$xvfb_pid"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS

# A private session bus, and on it the accessibility bus with its registry.
eval "$(dbus-launch --sh-syntax)" || skip "dbus-launch could not start a session bus"
bus_pid="$DBUS_SESSION_BUS_PID"
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
  >/dev/null 2>&1 || skip "the accessibility bus did not start: $(cat "$work/launcher.log")"

cp "$file" "$work/novel.txt"
cp "$utf8_file" "$work/utf8.txt"
# A novel of more than a megabyte: larger than a change event may carry.
for _ in $(seq 1000); do cat "$file"; done >"$work/large.txt"

"$python" -u "$listener" "$work" >"$work/listener.log" 2>&1 &
listener_pid=$!
pids+=("$listener_pid")
for _ in $(seq 300); do
  grep -qs '^ready' "$work/listener.log" && break
  kill -0 "$listener_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^ready' "$work/listener.log" || fail "the listener did not start: $(cat "$work/listener.log")"

# The listener starts the driver once it reaches the window on the accessibility bus.
"$driver" "$work/novel.txt" "$work/utf8.txt" "$work/large.txt" "$work" </dev/null >"$work/driver.log" 2>&1 &
driver_pid=$!
pids+=("$driver_pid")

# The listener ends itself once it has checked; the program must still be running then.
for _ in $(seq 1200); do
  kill -0 "$listener_pid" 2>/dev/null || break
  kill -0 "$driver_pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$driver_pid" 2>/dev/null; then
  wait "$driver_pid"
  fail "the program died (status $?) after: $(tail -3 "$work/driver.log"); listener: $(cat "$work/listener.log")"
fi
kill -0 "$listener_pid" 2>/dev/null && fail "the listener never saw the driver finish: $(cat "$work/listener.log") $(cat "$work/driver.log")"
wait "$listener_pid"
status=$?
cat "$work/listener.log"
[ "$status" -eq 0 ] || fail "the listener's check failed; the driver did: $(cat "$work/driver.log")"
echo "passed: the listener read every change of both panes and the program lived"
