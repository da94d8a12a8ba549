#!/usr/bin/env bash
# Installs what is missing, builds the program alone and starts the reader:
#   scripts/run.sh [novel.txt]
# The reader takes its arguments joined with blanks as one path; a relative
# one is made absolute here, from the caller's folder, before the script
# changes folder.
set -euo pipefail
line="$*"
args=("$@")
if [ -n "$line" ] && [ "$line" != --help ] && [ "$line" != --version ]; then
  quote=""
  if [[ $line == \"* ]]; then
    quote='"'
    line=${line#\"}
  fi
  [[ $line == /* ]] || line="$PWD/$line"
  args=("$quote$line")
fi
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh quillmere
exec build/quillmere "${args[@]}"
