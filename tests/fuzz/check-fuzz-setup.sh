#!/usr/bin/env bash
# Checks the fuzz targets of a built host folder (argument: the build folder
# that holds host/):
# - every object of the libraries they feed carries libFuzzer's coverage
#   counters (an object without them is code the fuzzer cannot see);
# - every target starts with a -max_len of its own, not libFuzzer's default;
# - a target's committed corpus alone reaches the functions listed for it in
#   tests/fuzz/corpus/<target>.reaches (one name a line): seeds that no longer
#   fit the input format leave the fuzzer outside the code it is for.
set -uo pipefail
host=$1/host
failed=0

libraries=0
while read -r library; do
  [ -n "$library" ] || continue
  libraries=$((libraries + 1))
  # Objects that define code of their own (a file of static_asserts defines
  # none; the sanitizers' module constructors do not count).
  objects=$(nm -A --defined-only "$library" 2>/dev/null |
    sed -nE 's/^[^:]+:([^:]+):[0-9a-f]* [TtWi] (.*)$/\1 \2/p' |
    grep -vE ' (asan|sancov)\.module_' | cut -d' ' -f1 | sort -u)
  counted=$(nm -A --undefined-only "$library" 2>/dev/null |
    sed -nE 's/^[^:]+:([^:]+):.* U __sanitizer_cov_8bit_counters_init$/\1/p' | sort -u)
  missing=$(comm -23 <(echo "$objects") <(echo "$counted"))
  if [ -z "$objects" ]; then
    echo "FAIL $library: no object with code"
    failed=1
  elif [ -n "$missing" ]; then
    echo "FAIL $library: built without coverage counters:" $missing
    failed=1
  else
    echo "ok   $library: $(echo "$objects" | wc -l) objects with code, all with coverage counters"
  fi
done <"$host/fuzz-instrumented.list"
if [ "$libraries" -eq 0 ]; then
  echo "FAIL no library is built with coverage counters ($host/fuzz-instrumented.list)"
  failed=1
fi

corpora=$(cd "$(dirname "$0")" && pwd)/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
targets=0
while read -r kind path; do
  [ "$kind" = fuzz ] || continue
  targets=$((targets + 1))
  name=$(basename "$path")
  output=$(cd "$work" && timeout 120 "$path" -runs=0 2>&1)
  if [ $? -ne 0 ]; then
    echo "FAIL $name: did not start"
    echo "$output"
    failed=1
  elif grep -q -- '-max_len is not provided' <<<"$output"; then
    echo "FAIL $name: no -max_len of its own"
    failed=1
  else
    echo "ok   $name: starts with its own -max_len"
  fi
  reaches="$corpora/$name.reaches"
  [ -f "$reaches" ] || continue
  covered=$(cd "$work" && timeout 300 "$path" -runs=0 -print_coverage=1 "$corpora/$name" 2>&1 |
    sed -nE 's/^COVERED_FUNC: .* ([^ (]*::)?([A-Za-z_][A-Za-z0-9_]*)\(.*$/\2/p' | sort -u)
  unreached=$(grep -vE '^(#|$)' "$reaches" | sort -u | comm -23 - <(echo "$covered"))
  if [ -n "$unreached" ]; then
    echo "FAIL $name: its committed corpus does not reach:" $unreached
    failed=1
  else
    echo "ok   $name: its committed corpus reaches $(grep -cvE '^(#|$)' "$reaches") listed functions"
  fi
done <"$host/tests.list"
if [ "$targets" -eq 0 ]; then
  echo "FAIL no fuzz target in $host/tests.list"
  failed=1
fi
exit "$failed"
