#!/usr/bin/env bash
# Checks that each layer includes only itself and the layers before it, in
# the order docs/ARCHITECTURE.md gives, with include paths written from the
# source root. Every source file under the layers' top folders must belong
# to a layer. Tests, benchmarks and fuzz targets may include anything.
# Prints every offence and fails if there is one.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LAYERS=(
  platform/base platform/graphics platform/core platform/controls platform/app platform/backend
  pack/common pack/outpanel pack/outbar pack/layout
  resources app
)
TOPS=(platform pack resources app)
# The path inside the quotes or angle brackets of an include line.
INCLUDED='[<"]([^">]+)[">]'

# Sets RANK to the rank of the layer a path belongs to, or -1 for a path
# outside them.
rank_of() {
  local i
  RANK=-1
  for i in "${!LAYERS[@]}"; do
    if [[ "$1" == "${LAYERS[$i]}/"* ]]; then
      RANK="$i"
      return
    fi
  done
}

broken=0
offence() {
  echo "$1"
  broken=1
}

for layer in "${LAYERS[@]}"; do
  [ -d "$ROOT/$layer" ] || offence "$layer: the layer's folder is missing"
done

# Every source file of the layers' top folders, with its include lines.
sources="$(cd "$ROOT" && find "${TOPS[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort)"
while IFS= read -r file; do
  [ -n "$file" ] || continue
  rank_of "$file"
  rank="$RANK"
  if [ "$rank" -lt 0 ]; then
    offence "$file: belongs to no layer (add its folder to the layers in docs/ARCHITECTURE.md and here)"
    continue
  fi
  includes="$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]+[">]' "$ROOT/$file" || [ $? -eq 1 ])"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    number="${line%%:*}"
    [[ "${line#*:}" =~ $INCLUDED ]]
    included="${BASH_REMATCH[1]}"
    if [[ "$included" == *..* ]]; then
      offence "$file:$number: includes $included by a relative path; write it from the source root"
      continue
    fi
    rank_of "$included"
    target="$RANK"
    if [ "$target" -gt "$rank" ]; then
      offence "$file:$number: ${LAYERS[$rank]} includes $included from the later layer ${LAYERS[$target]}"
    fi
  done <<<"$includes"
done <<<"$sources"

if [ "$broken" -ne 0 ]; then
  echo "Layering broken: a layer may include only the layers before it (docs/ARCHITECTURE.md)."
  exit 1
fi
echo "Layering holds: each layer includes only the layers before it."
