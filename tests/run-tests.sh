#!/usr/bin/env bash
# Runs every test executable listed in <build>/{host,win64,win32}/tests.list once.
# Kinds: host (native GoogleTest), wine (GoogleTest under Wine and Xvfb),
# wine-two-monitors (the same on an X server with two monitors),
# wine-two-monitors-<arrangement> (the same with the two monitors arranged
# otherwise, see corv_arrange_two_monitors),
# wine-layout-<layout> (the same with an X keyboard layout, e.g. wine-layout-de),
# wine-screen-sizes (the same on an Xvfb that offers the common screen sizes),
# wine-small-volume (wine with a small tmpfs of its own to fill),
# fuzz (libFuzzer for FUZZ_SECONDS, corpus in tests/fuzz/corpus/<name>),
# check (a native program that inspects build outputs; exit code only).
# Prints one line per executable and closes with "N passed, N failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
build=$(cd "$build" && pwd)
fuzz_seconds=${FUZZ_SECONDS:-30}
test_timeout=${TEST_TIMEOUT:-900}
logs="$build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

. "$root/tests/wine-env.sh"
corv_wine_env "$build/win64"
trap corv_wine_stop EXIT

passed=0
failed=0
failed_names=()

# Adds the GoogleTest counts of a log; a crash without a summary counts as one failure.
count_gtest() {  # name, log, exit code
  local name=$1 log=$2 rc=$3 p f
  p=$(grep -aoE '^\[  PASSED  \] [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
  f=$(grep -aoE '^\[  FAILED  \] [0-9]+ tests?, listed below' "$log" | tail -1 | grep -oE '^\[  FAILED  \] [0-9]+' | grep -oE '[0-9]+$' || true)
  p=${p:-0}
  f=${f:-0}
  if [ "$rc" -ne 0 ] && [ "$f" -eq 0 ]; then
    f=1
  fi
  passed=$((passed + p))
  failed=$((failed + f))
  printf '%-40s %4d passed %4d failed (exit %d)\n' "$name" "$p" "$f" "$rc"
  if [ "$f" -ne 0 ]; then failed_names+=("$name"); fi
}

count_single() {  # name, exit code
  if [ "$2" -eq 0 ]; then
    passed=$((passed + 1))
    printf '%-40s passed\n' "$1"
  else
    failed=$((failed + 1))
    failed_names+=("$1")
    printf '%-40s FAILED (exit %d)\n' "$1" "$2"
  fi
}

end_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# A Wine test on an X server other than the main Xvfb: `prepare` (with its
# arguments) sets that server up and the variable named `display`; `undo`, when
# given, puts it back afterwards. The wineserver is started anew on that
# display, since Wine reads the desktop's layout when its wineserver starts,
# and ended after it, so that it serves no other test.
run_wine_on_display() {  # name, path, log, display variable, undo, prepare...
  local name=$1 path=$2 log=$3 display=$4 undo=$5 rc=1
  shift 5
  end_wineserver
  if "$@" >>"$log" 2>&1; then
    (cd "$(dirname "$path")" && DISPLAY=${!display} timeout "$test_timeout" wine "$path") >>"$log" 2>&1
    rc=$?
  fi
  count_gtest "$name" "$log" $rc
  end_wineserver
  if [ -n "$undo" ]; then $undo >>"$log" 2>&1 || true; fi
}

arrange_two_monitors() {  # arrangement
  corv_two_monitor_display && corv_arrange_two_monitors "$1"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for list in "$build/host/tests.list" "$build/win64/tests.list" "$build/win32/tests.list"; do
  [ -f "$list" ] || continue
  while read -r kind path; do
    [ -n "${kind:-}" ] || continue
    name=$(basename "$path")
    log="$logs/$name.log"
    case "$kind" in
      host)
        (cd "$(dirname "$path")" && timeout "$test_timeout" "$path") >"$log" 2>&1
        count_gtest "$name" "$log" $?
        ;;
      wine)
        (cd "$(dirname "$path")" && timeout "$test_timeout" wine "$path") >"$log" 2>&1
        count_gtest "$name" "$log" $?
        # End whatever the test left running (a service, a settings
        # application) so the next executable starts from a clean session.
        end_wineserver
        ;;
      wine-two-monitors)
        run_wine_on_display "$name" "$path" "$log" CORV_TWO_MONITOR_DISPLAY "" corv_two_monitor_display
        ;;
      wine-two-monitors-*)
        run_wine_on_display "$name" "$path" "$log" CORV_TWO_MONITOR_DISPLAY "corv_arrange_two_monitors standard" \
          arrange_two_monitors "${kind#wine-two-monitors-}"
        ;;
      wine-layout-*)
        run_wine_on_display "$name" "$path" "$log" CORV_LAYOUT_DISPLAY corv_layout_display_stop \
          corv_layout_display "${kind#wine-layout-}"
        ;;
      wine-small-volume)
        if corv_small_volume_mount >>"$log" 2>&1; then
          (cd "$(dirname "$path")" && timeout "$test_timeout" wine "$path") >>"$log" 2>&1
          rc=$?
        else
          rc=1
        fi
        # Unmounted only once the test and whatever it left running have
        # ended, so nothing holds a file there.
        end_wineserver
        corv_small_volume_unmount >>"$log" 2>&1
        count_gtest "$name" "$log" $rc
        ;;
      wine-screen-sizes)
        # The test switches that display through the common screen sizes.
        run_wine_on_display "$name" "$path" "$log" CORV_SCREEN_SIZES_DISPLAY corv_screen_sizes_stop \
          corv_screen_sizes_display
        ;;
      fuzz)
        corpus="$root/tests/fuzz/corpus/${name}"
        mkdir -p "$corpus"
        work=$(mktemp -d)
        (cd "$work" && timeout $((fuzz_seconds + 120)) "$path" -max_total_time="$fuzz_seconds" \
          -rss_limit_mb=2048 -artifact_prefix="$logs/$name-" "$work" "$corpus") >"$log" 2>&1
        count_single "$name (fuzz ${fuzz_seconds}s)" $?
        rm -rf "$work"
        ;;
      check)
        (cd "$(dirname "$path")" && timeout "$test_timeout" "$path" "$build") >"$log" 2>&1
        count_single "$name" $?
        ;;
    esac
  done <"$list"
done

if ((${#failed_names[@]})); then
  echo "failed: ${failed_names[*]} (logs in $logs)"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
