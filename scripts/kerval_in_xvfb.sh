# Sourced by the measurement scripts and the install check: the real kerval in Xvfb under openbox, keys typed with
# xdotool, pixels read back from the X screen. The screen is 640x480, so the full-screen picture
# stands at scale 1 from (0, 0) and a picture pixel is the screen pixel of the same coordinates.
# Its variables are for the scripts that source it, so none is unused here.
# shellcheck shell=bash disable=SC2034

kx_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kx_work=$(mktemp -d)
kx_pids=()
kx_pid=""
kx_window=""

kx_cleanup() {
  local pid
  for pid in "${kx_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${kx_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$kx_work"
}
trap kx_cleanup EXIT

kx_die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

kx_require() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || kx_die "$tool is not installed"; done
}

# The shared wait for the X server, the window manager and the window (scripts/x_session.py).
kx_wait() { python3 "$kx_root/scripts/x_session.py" "$@"; }

# Xvfb on a display it picks itself, and openbox, so that full screen and focus work as on a
# desktop.
kx_start_display() {
  kx_require Xvfb openbox wmctrl xdotool xmessage python3
  # -noreset: by default the server starts afresh when its last client leaves, and a client
  # connecting meanwhile is turned away (a probe's going made the next start fail at random).
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$kx_work/display" \
    2>"$kx_work/xvfb.log" &
  kx_pids+=($!)
  DISPLAY=$(kx_wait display "$kx_work/display" "$!") ||
    { cat "$kx_work/xvfb.log" >&2; kx_die "Xvfb did not start"; }
  export DISPLAY
  local manager
  manager=$(kx_wait window-manager "$kx_work/openbox.log") ||
    { cat "$kx_work/openbox.log" >&2; kx_die "openbox did not start"; }
  kx_pids+=("$manager")
}

# Starts kerval (a command before it, such as /usr/bin/time, may wrap it) and waits for its
# window, which it then gives the focus. Sets kx_pid (the started process) and kx_window.
kx_start_kerval() {
  "$@" </dev/null >"$kx_work/kerval.log" 2>&1 &
  kx_pid=$!
  kx_pids+=("$kx_pid")
  kx_window=$(kx_wait window "$kx_pid" '^Kerval generator$') ||
    { cat "$kx_work/kerval.log" >&2; kx_die "no kerval window"; }
  xdotool windowactivate --sync "$kx_window" >/dev/null 2>&1 || true
}

# kx_start_menu COMMAND...: the display, then kerval as kx_start_kerval starts it, and waits for
# its menu (the first panel's yellow frame).
kx_start_menu() {
  kx_start_display
  kx_start_kerval "$@"
  kx_wait_pixel 60 3 "$kx_yellow"
}

# The colour of screen pixel (x, y) as RRGGBB.
kx_pixel() {
  import -silent -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tx1 | tr -d ' \n' |
    tr '[:lower:]' '[:upper:]'
}

# Waits for pixel (x, y) to show RRGGBB, within the shared deadline.
kx_wait_pixel() {
  local end=$((SECONDS + $(kx_wait deadline)))
  until [ "$(kx_pixel "$1" "$2")" = "$3" ]; do
    [ "$SECONDS" -lt "$end" ] || kx_die "pixel ($1, $2) never showed $3 (it shows $(kx_pixel "$1" "$2"))"
    sleep 0.1
  done
}

kx_keys() { xdotool key --delay 60 "$@"; }

# Waits, within the shared deadline, for the started process to end and sets kx_status to its
# exit status (a variable, not output: only this shell can wait for its own children).
kx_status=""
kx_wait_end() {
  local end=$((SECONDS + $(kx_wait deadline)))
  while kill -0 "$kx_pid" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$kx_pid/stat" 2>/dev/null)" != Z ]; do
    [ "$SECONDS" -lt "$end" ] || kx_die "kerval did not end"
    sleep 0.1
  done
  kx_status=0
  wait "$kx_pid" || kx_status=$?
}

# CPU ticks (user and system) of a process: fields 14 and 15 of /proc/PID/stat.
kx_cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# Times the process woke up on its own (voluntary context switches), from /proc/PID/status.
kx_wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

# kx_idle_cpu WHERE SECONDS [wake-ups]: the CPU time the started kerval takes over SECONDS,
# printed as "idle CPU WHERE: P % of one core (T ticks of 1/HZ s in E s)", and how often it
# woke up a second where asked; a kerval that ended before or during the span ends the script.
kx_idle_cpu() {
  local where=$1 span=$2 wakeups_too=${3:-}
  local ticks_before wakeups_before start ticks_after wakeups_after end
  kill -0 "$kx_pid" 2>/dev/null || kx_die "kerval ended early"
  ticks_before=$(kx_cpu_ticks "$kx_pid")
  wakeups_before=$(kx_wakeups "$kx_pid")
  start=$(date +%s.%N)
  sleep "$span"
  ticks_after=$(kx_cpu_ticks "$kx_pid")
  wakeups_after=$(kx_wakeups "$kx_pid")
  end=$(date +%s.%N)
  kill -0 "$kx_pid" 2>/dev/null || kx_die "kerval ended early"
  awk -v where="$where" -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" \
      -v wakes=$((wakeups_after - wakeups_before)) -v start="$start" -v end="$end" \
      -v wakeups_too="$wakeups_too" 'BEGIN {
    elapsed = end - start
    printf "idle CPU %s: %.2f %% of one core", where, 100 * ticks / hz / elapsed
    printf " (%d ticks of 1/%d s in %.1f s)", ticks, hz, elapsed
    if (wakeups_too != "") printf ", %.0f wake-ups/s", wakes / elapsed
    printf "\n"
  }'
}

# The colours that the measurements look for.
kx_yellow=FFFF55
kx_brown=AA5500
