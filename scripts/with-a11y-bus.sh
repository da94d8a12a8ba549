#!/usr/bin/env bash
# Runs a command the way a desktop with a screen reader runs programs: on a
# private D-Bus session with the accessibility bus (AT-SPI) up, and Qt's
# accessibility switched on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). Returns
# the command's status.
# Usage: scripts/with-a11y-bus.sh COMMAND [ARG...]
set -uo pipefail
if [ -z "${QM_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "with-a11y-bus: dbus-run-session missing" >&2; exit 2; }
  QM_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

launcher=""
for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$l" ] && { launcher=$l; break; }
done
[ -n "$launcher" ] || { echo "with-a11y-bus: at-spi-bus-launcher missing" >&2; exit 2; }
"$launcher" --launch-immediately &
launcher_pid=$!
# The accessibility bus is up once it gives its address on the session bus.
up=0
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
       org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    up=1
    break
  fi
  sleep 0.1
done
if [ "$up" != 1 ]; then
  echo "with-a11y-bus: the accessibility bus did not come up" >&2
  kill "$launcher_pid" 2>/dev/null
  exit 2
fi

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
status=$?
kill "$launcher_pid" 2>/dev/null
wait "$launcher_pid" 2>/dev/null
exit "$status"
