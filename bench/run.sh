#!/usr/bin/env bash
# Builds the benchmarks in build-bench (Release) and runs them all: opening
# made-up GBK novels of 1, 10 and 50 MiB, page-down at the end, caret jumps,
# a width change, a keystroke in the middle, peak memory and start-up, each
# as a ratio to reading and decoding the same file in the same run; and
# loading a reading history of 2,000 and 10,000 entries, as a ratio to
# reading and decoding that Lishi.ly. Extra arguments go to bench_reader, e.g.
#   bench/run.sh --qm_sizes=1,10 --benchmark_filter=Open
# "bench/run.sh texttools [--qm_mib=50]" instead times splitting a 50 MiB
# novel into parts of 30,000 characters and converting it simplified <->
# traditional, against reading and decoding the same file.
#   bench/run.sh --qm_sizes=50,200 --benchmark_filter=/50MiB --qm_no_startup
#                         (200 MiB: peak memory only)
# bench/peers.sh (separate) times launch-to-idle against two other readers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
cmake -S "$root" -B "$build" -DQM_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ "${1:-}" = texttools ]; then
  shift
  cmake --build "$build" --target bench_texttools -j2 >/dev/null
  exec "$build/bench/bench_texttools" "$@"
fi
cmake --build "$build" --target bench_reader -j2 >/dev/null
# Qt's notes about the offscreen platform are not results.
"$build/bench/bench_reader" "$@" 2> >(grep -v -e 'XDG_RUNTIME_DIR' -e 'propagateSizeHints' >&2)
