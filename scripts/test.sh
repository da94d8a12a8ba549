#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, widget and
# X11 tests; the X11 ones on a private Xvfb server), and checks the install
# and the Debian package (scripts/check-install.sh); then builds the tests
# again with AddressSanitizer and UBSan and runs them there, where any report
# fails the run, and the widget and X11 tests a second time with the
# accessibility bus up (scripts/with-a11y-bus.sh); last each fuzz harness
# runs for 30 s (scripts/fuzz.sh).
# QM_SKIP_SANITIZE=1 skips the second pass, QM_SKIP_FUZZ=1 the fuzzing
# (quick local runs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
run_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$1" --output-on-failure -j"$(nproc)" --timeout 300
}
run_tests build
# What an install and the Debian package give, validated.
scripts/check-install.sh build

if [ "${QM_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DQM_BUILD_TESTS=ON -DQM_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j"$(nproc)"
  # Leaks are not checked: the platform libraries (fontconfig, X11) keep
  # caches for the life of the process.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  run_tests build-sanitize
  # Once more the way a desktop with a screen reader runs the program: the
  # accessibility bus up and Qt's accessibility on, so every accessibility
  # path runs under the sanitizers. The widget tests run on the X server
  # here (the offscreen platform has no accessibility), one at a time, as
  # they then share its keyboard focus. Left out: the few that check what
  # only the offscreen platform gives (its own window factory, its key
  # bindings, geometry and scrolling applied at once, no window manager
  # needed to maximise or raise).
  offscreen_only='^(ForeignWindowsOffscreen\.FactoryGivesTheNoOpImplementation'
  offscreen_only+='|ShownView\.TypingEnterBackspaceDeleteUndoAndRedo'
  offscreen_only+='|KeyboardFocusTest\.KeysRightAfterStartUpReachTheView'
  offscreen_only+='|LayoutTest\.(PageButtonsRestAfterEveryResize|HoverRaisesOneButtonAndLeavingDropsBoth)'
  offscreen_only+='|TrayTest\.(TheRestoredWindowShowsTheLinesThatWereOnScreen|AMaximisedWindowComesBackMaximised)'
  offscreen_only+='|HistoryOptionsTest\.ADoubleClickInTheRecentListOpensOnlyTheRowClicked)$'
  QM_TEST_QPA_PLATFORM=xcb scripts/with-a11y-bus.sh \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build-sanitize -L '^(platform|textview|gui|x11)$' -E "$offscreen_only" \
      --output-on-failure --timeout 300
fi

if [ "${QM_SKIP_FUZZ:-0}" != 1 ]; then
  scripts/fuzz.sh 30
fi
