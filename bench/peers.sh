#!/usr/bin/env bash
# Launch-to-idle of Quillmere against FBReader and FeatherPad (Debian
# packages) on the same made-up GBK novel: each program is started with the
# novel on its command line until one of its windows is mapped and it has
# used no CPU for 300 ms. Prints the medians, the peak RSS and the ratios to
# Quillmere. Not part of CI or ctest. Uses build/quillmere (scripts/build.sh).
#   bench/peers.sh [--sizes=50,200] [--runs=5] [--shots=DIR]
# Installs fbreader and featherpad with apt-get when they are missing, and
# runs everything on its own Xvfb with openbox. The novels are kept in
# build-bench/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/build/quillmere"
if [ ! -x "$program" ]; then
  echo "peers.sh: $program is missing; run scripts/build.sh first" >&2
  exit 1
fi
for tool in Xvfb openbox xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "peers.sh: $tool is missing" >&2; exit 1; }
done

missing=()
command -v fbreader >/dev/null || missing+=(fbreader)
command -v featherpad >/dev/null || missing+=(featherpad)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" ||
    { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to fd 3.
displayfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
[ -s "$displayfile" ] || { echo "peers.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$displayfile")"
export DISPLAY
rm -f "$displayfile"

# A session bus of our own, so that no program hands its file to another one.
busfile="$(mktemp)"
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$busfile" 4>"$busfile.pid"
pids+=("$(cat "$busfile.pid")")
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$busfile")"
export DBUS_SESSION_BUS_ADDRESS
rm -f "$busfile" "$busfile.pid"

openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

args=()
for a in "$@"; do
  case "$a" in
    --sizes=* | --runs=* | --timeout=* | --shots=*) args+=("${a%%=*}" "${a#*=}") ;;
    *) echo "peers.sh: unknown argument $a" >&2; exit 2 ;;
  esac
done
python3 "$root/bench/peers.py" --quillmere "$program" --cache "$root/build-bench" "${args[@]}"
