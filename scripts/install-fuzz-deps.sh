#!/usr/bin/env bash
# Installs what building and running the fuzz harnesses needs on Debian:
# Clang and its libFuzzer runtime, on top of what the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/install-deps.sh clang-14 libclang-rt-14-dev
