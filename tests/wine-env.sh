# Sourced by the test runner and the start command: a private Wine prefix for a
# build folder and an Xvfb display of its own.
#   corv_wine_env <build/win64 folder> [--own-display]
#                                       sets WINEPREFIX, WINEDEBUG, DISPLAY;
#                                       with --own-display a set and reachable
#                                       DISPLAY is kept (no Xvfb)
#   corv_two_monitor_display            starts (once) an X server with two
#                                       monitors of one model and sets
#                                       CORV_TWO_MONITOR_DISPLAY; as root
#   corv_wine_stop                      ends the X servers and the wineserver
corv_wine_env() {
  local win64=$1 own=${2:-}
  export WINEPREFIX="$win64/wineprefix"
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
  fi
  CORV_XVFB_PID=
  if [ "$own" = --own-display ] && [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1; then
    wineserver -p >/dev/null 2>&1 || true
    return 0
  fi
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  CORV_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  # Keep one wineserver for the whole run: every process start is cheaper.
  wineserver -p >/dev/null 2>&1 || true
}

# Xvfb cannot place two monitors apart for Wine; an Xorg with the dummy video
# driver can (packages xserver-xorg-core, xserver-xorg-video-dummy,
# x11-xserver-utils). Wine reads the layout when its desktop starts, so a
# program on this display needs a wineserver started for it.
corv_two_monitor_display() {
  [ -n "${CORV_TWO_MONITOR_DISPLAY:-}" ] && return 0
  local conf n
  conf="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xorg-two-monitors.conf"
  n=120
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xorg ":$n" -config "$conf" -noreset -nolisten tcp -sharevts -novtswitch \
    -logfile "/tmp/corv-xorg-$n.log" vt8 >/dev/null 2>&1 &
  CORV_XORG_PID=$!
  for _ in $(seq 100); do
    DISPLAY=":$n" xrandr --query >/dev/null 2>&1 && break
    sleep 0.1
  done
  DISPLAY=":$n" xrandr --addmode DUMMY1 1280x1024 &&
    DISPLAY=":$n" xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --primary \
      --output DUMMY1 --mode 1280x1024 --right-of DUMMY0 || {
    echo "no two-monitor X server on :$n (see /tmp/corv-xorg-$n.log)" >&2
    return 1
  }
  # Wine takes the server's current layout only after a client has asked for it.
  DISPLAY=":$n" xrandr --listmonitors >/dev/null 2>&1
  CORV_TWO_MONITOR_DISPLAY=":$n"
}

# corv_screen_sizes_display starts (once) an Xvfb with a mode for each common
# primary screen size and sets CORV_SCREEN_SIZES_DISPLAY; the test switches
# through the modes itself (ChangeDisplaySettingsExW). Xvfb keeps xrandr's
# changes only with -noreset, and its screen must be as large as the largest
# mode. It starts at 1920x1080, the size the other tests see.
# corv_screen_sizes_stop ends it.
CORV_SCREEN_SIZES="1280x720 1366x768 1280x1024 1600x900 1920x1080 2560x1440"
corv_screen_sizes_display() {
  [ -n "${CORV_SCREEN_SIZES_DISPLAY:-}" ] && return 0
  local n=150 size width height widest=0 tallest=0
  for size in $CORV_SCREEN_SIZES; do
    width=${size%x*} height=${size#*x}
    [ "$width" -gt "$widest" ] && widest=$width
    [ "$height" -gt "$tallest" ] && tallest=$height
  done
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -noreset -screen 0 "${widest}x${tallest}x24" -nolisten tcp >/dev/null 2>&1 &
  CORV_SCREEN_SIZES_XVFB_PID=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  for size in $CORV_SCREEN_SIZES; do
    [ "$size" = "${widest}x${tallest}" ] && continue  # the screen's own mode
    width=${size%x*} height=${size#*x}
    # Timings of our own: gtf and cvt round a width of 1366 up to 1368.
    DISPLAY=":$n" xrandr --newmode "$size" $(((width + 160) * (height + 30) * 60 / 1000000)) \
      "$width" $((width + 48)) $((width + 80)) $((width + 160)) \
      "$height" $((height + 3)) $((height + 8)) $((height + 30)) &&
      DISPLAY=":$n" xrandr --addmode screen "$size" || break
  done
  DISPLAY=":$n" xrandr --output screen --mode 1920x1080 || {
    echo "no screen-size display on :$n" >&2
    corv_screen_sizes_stop
    return 1
  }
  CORV_SCREEN_SIZES_DISPLAY=":$n"
}

corv_screen_sizes_stop() {
  if [ -n "${CORV_SCREEN_SIZES_XVFB_PID:-}" ]; then
    kill "$CORV_SCREEN_SIZES_XVFB_PID" 2>/dev/null || true
    wait "$CORV_SCREEN_SIZES_XVFB_PID" 2>/dev/null || true
  fi
  CORV_SCREEN_SIZES_XVFB_PID=
  CORV_SCREEN_SIZES_DISPLAY=
}

corv_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${CORV_XORG_PID:-}" ]; then
    kill "$CORV_XORG_PID" 2>/dev/null || true
    wait "$CORV_XORG_PID" 2>/dev/null || true
  fi
  if [ -n "${CORV_XVFB_PID:-}" ]; then
    kill "$CORV_XVFB_PID" 2>/dev/null || true
    wait "$CORV_XVFB_PID" 2>/dev/null || true
  fi
}
