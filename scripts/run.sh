#!/usr/bin/env bash
# Installs what is missing, builds and starts the reader:
#   scripts/run.sh [novel.txt]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/quillmere "$@"
