#!/usr/bin/env bash
# Configures and builds Quillmere (and its tests) in ./build:
#   scripts/build.sh            everything
#   scripts/build.sh TARGET...  only these targets (scripts/run.sh: quillmere)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_TESTS=ON >/dev/null
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --build build -j"$(nproc)" "${targets[@]}"
