#!/usr/bin/env bash
# Checks what an install gives: `cmake --install` into a scratch prefix and the
# Debian package from `cpack -G DEB`, unpacked with `dpkg -x`. Both must hold
# exactly the expected files, the desktop entry and the AppStream file must
# pass their validators, and the installed program must run from where it
# lands. The installed reader, started with a fresh HOME on a private Xvfb
# server, writes its files under HOME and nothing into its bin folder. The
# package carries its copyright file, change log and manual pages, a
# stripped binary, and lintian finds no error in it.
# Usage: scripts/check-install.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
id=io.github.quillmere.Quillmere
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "check-install: no project version in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected="$work/expected"
{
  echo bin/quillmere
  [ -f data/read.txt ] && echo share/quillmere/read.txt
  echo "share/applications/$id.desktop"
  echo share/doc/quillmere/copyright
  echo share/doc/quillmere/changelog.gz
  echo share/man/man1/quillmere.1.gz
  echo share/man/zh_CN/man1/quillmere.1.gz
  echo "share/metainfo/$id.metainfo.xml"
  echo "share/icons/hicolor/scalable/apps/$id.svg"
  for size in 16 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
} | sort >"$expected"

fail() { echo "check-install: $*" >&2; exit 1; }

# The file list under a root must be the expected one, nothing more.
check_tree() {
  local root=$1 what=$2
  (cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/got"
  diff -u "$expected" "$work/got" || fail "$what: installed files differ from the expected list"
  desktop-file-validate "$root/share/applications/$id.desktop" ||
    fail "$what: desktop-file-validate"
  appstreamcli validate --no-net --pedantic "$root/share/metainfo/$id.metainfo.xml" >"$work/as" ||
    { cat "$work/as" >&2; fail "$what: appstreamcli validate"; }
  grep -qx "Exec=quillmere %f" "$root/share/applications/$id.desktop" || fail "$what: Exec line"
  grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" ||
    fail "$what: metainfo release is not $version"
  [ -x "$root/bin/quillmere" ] || fail "$what: bin/quillmere is not executable"
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/quillmere" --version) ||
    fail "$what: quillmere --version failed"
  [ "$out" = "quillmere $version" ] || fail "$what: quillmere --version printed '$out'"
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$root/share/doc/quillmere/copyright" || fail "$what: copyright is not machine-readable"
  grep -q "^License: GPL-3+" "$root/share/doc/quillmere/copyright" || fail "$what: copyright licence"
  zcat "$root/share/doc/quillmere/changelog.gz" | head -n1 | grep -q "^quillmere ($version) " ||
    fail "$what: changelog.gz does not start at version $version"
  local page
  for page in man1/quillmere.1.gz zh_CN/man1/quillmere.1.gz; do
    zcat "$root/share/man/$page" | grep -q "^\.TH QUILLMERE 1 .*\"Quillmere $version\"" ||
      fail "$what: manual page $page is not for version $version"
    for section in '\.SH FILES' '\.SH OPTIONS' '\.SH KEYS'; do
      [ "$page" = man1/quillmere.1.gz ] || break
      zcat "$root/share/man/$page" | grep -q "^$section" || fail "$what: $page lacks $section"
    done
  done
  zcat "$root/share/man/zh_CN/man1/quillmere.1.gz" | grep -q "^\.SH 文件" ||
    fail "$what: the Chinese manual page lacks its files section"
  echo "check-install: $what: $(wc -l <"$work/got") files as expected, validators pass"
}

# An installed reader run by a user with a fresh HOME: it opens a novel (so
# its history is written), ends through SIGTERM's normal shutdown, and its
# files are then under HOME's XDG folders, none beside the executable.
check_fresh_home() {
  local prefix=$1 home="$work/home"
  rm -rf "$home"
  mkdir -p "$home"
  printf '\xb5\xda\xd2\xbb\xd5\xc2\r\n' >"$home/novel.txt" # 第一章 in GBK
  (cd "$prefix/bin" && ls -A) >"$work/bin-before"
  env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
    QM_PREFIX="$prefix" QM_HOME="$home" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
      "$QM_PREFIX/bin/quillmere" "$QM_HOME/novel.txt" &
      pid=$!
      # The window is up once the X server lists a window of the reader.
      for _ in $(seq 100); do
        xwininfo -root -tree 2>/dev/null | grep -q "Quillmere V" && break
        sleep 0.2
      done
      sleep 1
      kill -TERM "$pid"
      wait "$pid"' || fail "installed reader: did not end normally on SIGTERM"
  (cd "$prefix/bin" && ls -A) >"$work/bin-after"
  diff -u "$work/bin-before" "$work/bin-after" ||
    fail "installed reader: wrote into its bin folder"
  [ -f "$home/.config/quillmere/Options.ini" ] ||
    fail "installed reader: no ~/.config/quillmere/Options.ini"
  [ -f "$home/.local/share/quillmere/Lishi.ly" ] ||
    fail "installed reader: no ~/.local/share/quillmere/Lishi.ly"
  echo "check-install: installed reader keeps its files under HOME, none in bin"
}

mkdir -m 700 "$work/runtime"

# 1. cmake --install into a scratch prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" "cmake --install"
check_fresh_home "$work/prefix"

# 2. The Debian package, its dependencies from dpkg-shlibdeps.
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(find "$work/pkg" -maxdepth 1 -name "quillmere_${version}_*.deb" | head -n1)
[ -n "$deb" ] || fail "no quillmere_${version}_*.deb from cpack"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6core6 libx11-6 libc6 qt6-qpa-plugins; do
  [[ "$depends" == *"$lib"* ]] || fail "package Depends lacks $lib: $depends"
done
dpkg-deb -x "$deb" "$work/root"
[ -d "$work/root/usr" ] || fail "the package installs nothing under /usr"
check_tree "$work/root/usr" "$(basename "$deb")"
# Stripped: no symbol table, no debug sections.
if readelf -S "$work/root/usr/bin/quillmere" | grep -Eq '\.symtab|\.debug_'; then
  fail "the packaged binary is not stripped"
fi
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 ||
  { cat "$work/lintian" >&2; fail "lintian reports errors"; }
echo "check-install: $(basename "$deb"): stripped, lintian finds no errors"
