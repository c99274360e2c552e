# Sourced by the test runner and the start command: a private Wine prefix for a
# build folder and an Xvfb display of its own.
#   corv_wine_env <build/win64 folder> [--own-display]
#                                       sets WINEPREFIX, WINEDEBUG, DISPLAY;
#                                       with --own-display a set and reachable
#                                       DISPLAY is kept (no Xvfb)
#   corv_two_monitor_display            starts (once) an X server with two
#                                       monitors of one model and sets
#                                       CORV_TWO_MONITOR_DISPLAY; as root
#   corv_arrange_two_monitors <name>    moves those two monitors into an
#                                       arrangement of a desk (below)
#   corv_layout_display <layout>        starts an Xvfb with the keyboard layout
#                                       (setxkbmap's name) and sets
#                                       CORV_LAYOUT_DISPLAY;
#                                       corv_layout_display_stop ends it
#   corv_screen_sizes_display           starts an Xvfb that offers the common
#                                       screen sizes and sets
#                                       CORV_SCREEN_SIZES_DISPLAY;
#                                       corv_screen_sizes_stop ends it
#   corv_wine_stop                      ends the X servers and the wineserver
#   corv_small_volume_mount             mounts a 256 KiB tmpfs on a fresh
#                                       folder and exports its path as
#                                       CORV_SMALL_VOLUME; as root
#   corv_small_volume_unmount           unmounts and removes it
# Starts an Xvfb with the given arguments on the first free display from
# number `first` and waits for its socket; sets CORV_STARTED_DISPLAY and
# CORV_STARTED_PID.
corv_start_xvfb() {  # first, Xvfb arguments...
  local n=$1
  shift
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" "$@" -nolisten tcp >/dev/null 2>&1 &
  CORV_STARTED_PID=$!
  CORV_STARTED_DISPLAY=":$n"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
}

corv_end_process() {  # pid, or nothing
  [ -n "${1:-}" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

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
  corv_start_xvfb 90 -screen 0 1920x1080x24
  CORV_XVFB_PID=$CORV_STARTED_PID
  export DISPLAY=$CORV_STARTED_DISPLAY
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

# Wine takes the X keyboard layout when a process starts (a thread that pumps
# no messages keeps it), so the layout is set before the first Wine process
# on the display; the server keeps it only with -noreset, since it resets
# when setxkbmap, its last client, disconnects (package x11-xkb-utils).
corv_layout_display() {
  local layout=$1
  corv_start_xvfb 140 -screen 0 1920x1080x24 -noreset
  CORV_LAYOUT_XVFB_PID=$CORV_STARTED_PID
  if ! setxkbmap -display "$CORV_STARTED_DISPLAY" "$layout"; then
    echo "no keyboard layout $layout on $CORV_STARTED_DISPLAY" >&2
    corv_layout_display_stop
    return 1
  fi
  CORV_LAYOUT_DISPLAY=$CORV_STARTED_DISPLAY
}

corv_layout_display_stop() {
  corv_end_process "${CORV_LAYOUT_XVFB_PID:-}"
  CORV_LAYOUT_XVFB_PID=
  CORV_LAYOUT_DISPLAY=
}

# The two monitors of corv_two_monitor_display as people arrange them on a
# desk (Wine puts the primary one at 0,0):
#   standard        the 1280x1024 one right of the 1920x1080 primary
#   left            it left of the primary
#   above           it above the primary
#   primary-right   it the primary, the 1920x1080 one left of it
#   bottom-aligned  it left of the primary, the bottom edges aligned
# Wine reads the layout when its wineserver starts: end the wineserver before
# the change, and put the standard arrangement back afterwards.
corv_arrange_two_monitors() {
  local fb outputs
  case "$1" in
    standard) fb=3200x1080 outputs="--output DUMMY0 --pos 0x0 --primary --output DUMMY1 --pos 1920x0" ;;
    left) fb=3200x1080 outputs="--output DUMMY0 --pos 1280x0 --primary --output DUMMY1 --pos 0x0" ;;
    above) fb=1920x2104 outputs="--output DUMMY0 --pos 0x1024 --primary --output DUMMY1 --pos 0x0" ;;
    primary-right) fb=3200x1080 outputs="--output DUMMY1 --pos 1920x0 --primary --output DUMMY0 --pos 0x0" ;;
    bottom-aligned) fb=3200x1080 outputs="--output DUMMY0 --pos 1280x0 --primary --output DUMMY1 --pos 0x56" ;;
    *)
      echo "no arrangement '$1' of two monitors" >&2
      return 1
      ;;
  esac
  [ -n "${CORV_TWO_MONITOR_DISPLAY:-}" ] || return 1
  # shellcheck disable=SC2086
  DISPLAY=$CORV_TWO_MONITOR_DISPLAY xrandr --fb "$fb" $outputs || return 1
  # Wine takes the new layout only after a client has asked for it.
  DISPLAY=$CORV_TWO_MONITOR_DISPLAY xrandr --listmonitors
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
  local n size width height widest=0 tallest=0
  for size in $CORV_SCREEN_SIZES; do
    width=${size%x*} height=${size#*x}
    [ "$width" -gt "$widest" ] && widest=$width
    [ "$height" -gt "$tallest" ] && tallest=$height
  done
  corv_start_xvfb 150 -noreset -screen 0 "${widest}x${tallest}x24"
  CORV_SCREEN_SIZES_XVFB_PID=$CORV_STARTED_PID
  n=${CORV_STARTED_DISPLAY#:}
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
  corv_end_process "${CORV_SCREEN_SIZES_XVFB_PID:-}"
  CORV_SCREEN_SIZES_XVFB_PID=
  CORV_SCREEN_SIZES_DISPLAY=
}

corv_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  corv_layout_display_stop
  corv_screen_sizes_stop
  corv_small_volume_unmount >/dev/null 2>&1 || true
  corv_end_process "${CORV_XORG_PID:-}"
  corv_end_process "${CORV_XVFB_PID:-}"
}

# A volume small enough for a test to fill, to see what a full disk does to
# the files written there. A Wine program cannot mount one; it finds this one
# under drive Z: at the path in CORV_SMALL_VOLUME.
corv_small_volume_mount() {
  CORV_SMALL_VOLUME=$(mktemp -d /tmp/corv-small-volume.XXXXXX) || return 1
  if ! mount -t tmpfs -o size=256k,mode=0777 tmpfs "$CORV_SMALL_VOLUME"; then
    echo "cannot mount a small volume on $CORV_SMALL_VOLUME (needs root)" >&2
    rmdir "$CORV_SMALL_VOLUME"
    unset CORV_SMALL_VOLUME
    return 1
  fi
  export CORV_SMALL_VOLUME
}

corv_small_volume_unmount() {
  [ -n "${CORV_SMALL_VOLUME:-}" ] || return 0
  umount "$CORV_SMALL_VOLUME" 2>/dev/null || umount -l "$CORV_SMALL_VOLUME"
  rmdir "$CORV_SMALL_VOLUME"
  unset CORV_SMALL_VOLUME
}
