#!/usr/bin/env bash
# Fails when a source file reaches across the layers:
#  - core/ includes nothing but QtCore, the standard library and core/ itself;
#  - nothing below gui/ (core, platform, textview) includes a gui/ or app/ header,
#    and each layer includes only the layers beneath it;
#  - X11 headers appear only in platform/*_x11.cpp.
# Usage: scripts/check-layers.sh [SOURCE_ROOT]   (default: the project's src/)
set -uo pipefail
root=${1:-"$(dirname "$0")/../src"}
[ -d "$root" ] || { echo "check-layers: no folder $root" >&2; exit 2; }

qtcore_dir=""
for d in /usr/include/x86_64-linux-gnu/qt6/QtCore /usr/include/qt6/QtCore \
         "$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null)/QtCore"; do
  [ -d "$d" ] && { qtcore_dir=$d; break; }
done
[ -n "$qtcore_dir" ] || { echo "check-layers: QtCore headers not found" >&2; exit 2; }

# The layers each layer may include, itself among them.
declare -A allowed=(
  [core]="core"
  [platform]="platform core"
  [textview]="textview platform core"
  [gui]="gui textview platform core"
  [app]="app gui textview platform core"
)

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
fail=0
report() { echo "$1: $2"; fail=1; }

while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  layer=${rel%%/*}
  [ -n "${allowed[$layer]:-}" ] || { report "$rel" "file outside the known layers"; continue; }
  lineno=0
  while IFS= read -r line; do
    lineno=$((lineno + 1))
    [[ $line =~ $include_re ]] || continue
    kind=${BASH_REMATCH[1]}
    inc=${BASH_REMATCH[2]}
    where="$rel:$lineno"
    if [[ $inc == X11/* || $inc == xcb/* ]]; then
      [[ $rel =~ ^platform/[^/]*_x11\.cpp$ ]] || report "$where" "X11 header <$inc> outside platform/*_x11.cpp"
      continue
    fi
    if [ "$kind" = '"' ]; then
      # Project headers are named from src/: "layer/....h"; a bare name is a
      # header beside the file (generated or private), in the same layer.
      target=${inc%%/*}
      [ "$target" = "$inc" ] && continue
      case " ${allowed[$layer]} " in
        *" $target "*) ;;
        *) report "$where" "$layer/ must not include \"$inc\"" ;;
      esac
      continue
    fi
    [ "$layer" = core ] || continue
    # core/: the C++ standard library (<vector>, <cstdint>) and QtCore only.
    if [[ $inc =~ ^[a-z_][a-z0-9_]*$ ]]; then
      continue
    fi
    if [[ $inc == QtCore/* ]]; then
      continue
    fi
    if [[ $inc =~ ^Q[A-Za-z0-9]*$ && -e "$qtcore_dir/$inc" ]]; then
      continue
    fi
    report "$where" "core/ must not include <$inc> (QtCore and the standard library only)"
  done < "$file"
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print0 | sort -z)

exit $fail
