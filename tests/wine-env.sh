# Sourced by the test runner and the start command: a private Wine prefix for a
# build folder and an Xvfb display of its own.
#   corv_wine_env <build/win64 folder> [--own-display]
#                                       sets WINEPREFIX, WINEDEBUG, DISPLAY;
#                                       with --own-display a set and reachable
#                                       DISPLAY is kept (no Xvfb)
#   corv_wine_stop                      ends Xvfb and the wineserver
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

corv_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${CORV_XVFB_PID:-}" ]; then
    kill "$CORV_XVFB_PID" 2>/dev/null || true
    wait "$CORV_XVFB_PID" 2>/dev/null || true
  fi
}
