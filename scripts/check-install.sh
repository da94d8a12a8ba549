#!/usr/bin/env bash
# Checks what an install gives: `cmake --install` into a scratch prefix and the
# Debian package from `cpack -G DEB`, unpacked with `dpkg -x`. Both must hold
# exactly the expected files, the desktop entry and the AppStream file must
# pass their validators, and the installed program must run from where it
# lands. Usage: scripts/check-install.sh [build folder]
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
  echo "check-install: $what: $(wc -l <"$work/got") files as expected, validators pass"
}

# 1. cmake --install into a scratch prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" "cmake --install"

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
