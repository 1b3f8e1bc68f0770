# Sourced by the end-to-end tests that need a real display.
# start_xvfb FIRST LAST LOG: starts Xvfb on the first free display from FIRST to LAST, waits
# until it answers and exports DISPLAY; xvfb_pid is its process, for the caller to end last.
# Returns 1 when none could start.
start_xvfb() {
  local n _
  xvfb_pid=""
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$3" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}
