#!/usr/bin/env bash
# Builds the libFuzzer harnesses in ./build-fuzz and runs each for SECONDS
# (default 60) on a copy of its seed corpus, with the RTF keyword dictionary
# for the RTF reader. A crash, a sanitizer report or a broken property fails
# the run and leaves the input in build-fuzz/findings/<harness>/.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [SECONDS] [HARNESS...]" >&2; exit 2 ;; esac
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(rtfreader profilefile historyfile codepage numbers textbuffer chapterheadings)

scripts/install-fuzz-deps.sh
CXX="${QM_FUZZ_CXX:-clang++-14}"
command -v "$CXX" >/dev/null || CXX=clang++
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("${h}_fuzz"); done
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for h in "${harnesses[@]}"; do
  work="build-fuzz/corpus/$h"
  findings="build-fuzz/findings/$h"
  mkdir -p "$work" "$findings"
  # The seeds stay as they are; what the run finds goes to the work copy.
  cp -n tests/fuzz/corpus/"$h"/* "$work"/ 2>/dev/null || true
  extra=()
  [ -f "tests/fuzz/$h.dict" ] && extra+=("-dict=tests/fuzz/$h.dict")
  echo "== $h: ${seconds} s"
  if ! "build-fuzz/tests/fuzz/${h}_fuzz" "$work" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
      "${extra[@]}" 2>"build-fuzz/$h.log"; then
    tail -n 40 "build-fuzz/$h.log" >&2
    echo "== $h: FAILED (inputs in $findings)" >&2
    status=1
  fi
  grep -E "stat::number_of_executed_units" "build-fuzz/$h.log" | sed "s/^/   $h /" || true
done
exit $status
