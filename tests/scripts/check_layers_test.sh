#!/usr/bin/env bash
# The layer check passes a tree that keeps the rules and fails each kind of break.
set -uo pipefail
check=${1:?path of check-layers.sh}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

good_tree() {
  rm -rf "$tmp/src"
  mkdir -p "$tmp/src"/{core,platform,textview,gui/mainwindow,app}
  printf '#include "core/a.h"\n#include <QString>\n#include <QtCore/QList>\n#include <vector>\n' > "$tmp/src/core/a.cpp"
  printf '#pragma once\n#include <QObject>\n' > "$tmp/src/core/a.h"
  printf '#include "core/a.h"\n#include <QWidget>\n#include "moc_b.cpp"\n' > "$tmp/src/platform/b.cpp"
  printf '#include <X11/Xlib.h>\n#include "platform/b.h"\n' > "$tmp/src/platform/titles_x11.cpp"
  printf '#include "platform/b.h"\n#include "core/a.h"\n' > "$tmp/src/textview/v.cpp"
  printf '#include "textview/v.h"\n#include <QMainWindow>\n' > "$tmp/src/gui/mainwindow/w.cpp"
  printf '#include "gui/mainwindow/w.h"\n' > "$tmp/src/app/main.cpp"
}

expect() { # expect PASS|FAIL description [file content]
  local want=$1 what=$2
  if "$check" "$tmp/src" >"$tmp/out" 2>&1; then got=PASS; else got=FAIL; fi
  if [ "$got" != "$want" ]; then
    echo "FAILED: $what: expected $want, got $got"; cat "$tmp/out"; status=1
  else
    echo "ok: $what"
  fi
}

good_tree; expect PASS "a tree that keeps the rules"

cases=(
  "core/w.cpp|#include <QWidget>|core includes a widget header"
  "core/w.cpp|#include <QtWidgets/QLabel>|core includes QtWidgets by module path"
  "core/w.cpp|#include <QGuiApplication>|core includes QtGui"
  "core/w.cpp|#include \"platform/b.h\"|core includes a higher layer"
  "core/w.cpp|#include <unistd.h>|core includes a system header"
  "platform/w.cpp|#include \"gui/mainwindow/w.h\"|platform includes gui"
  "textview/w.cpp|#include \"gui/mainwindow/w.h\"|textview includes gui"
  "gui/w.cpp|#include \"app/x.h\"|gui includes app"
  "platform/titles.cpp|#include <X11/Xlib.h>|X11 outside an _x11.cpp file"
  "gui/w_x11.cpp|#include <X11/Xutil.h>|X11 in gui"
  "misc/w.cpp|#include <vector>|a file outside the layers"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line what <<<"$c"
  good_tree
  mkdir -p "$(dirname "$tmp/src/$file")"
  printf '%s\n' "$line" > "$tmp/src/$file"
  expect FAIL "$what"
done
exit $status
