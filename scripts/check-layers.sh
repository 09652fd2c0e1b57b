#!/usr/bin/env bash
# Checks that each layer includes only itself and the layers before it, in
# the order docs/ARCHITECTURE.md gives. Tests, benchmarks and fuzz targets
# may include anything. Prints every include that breaks the order and
# fails if there is one.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LAYERS=(
  platform/base platform/graphics platform/core platform/controls platform/app platform/backend
  pack/common pack/outpanel pack/outbar
  resources app
)

# The layer a path belongs to, or nothing for a path outside every layer.
layer_of() {
  local path="$1" layer
  for layer in "${LAYERS[@]}"; do
    if [[ "$path" == "$layer/"* ]]; then
      echo "$layer"
      return
    fi
  done
}

rank_of() {
  local i
  for i in "${!LAYERS[@]}"; do
    if [ "${LAYERS[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
}

broken=0
for layer in "${LAYERS[@]}"; do
  rank="$(rank_of "$layer")"
  while IFS=: read -r file line included; do
    target="$(layer_of "$included")"
    [ -z "$target" ] && continue
    if [ "$(rank_of "$target")" -gt "$rank" ]; then
      echo "${file#"$ROOT"/}:$line: $layer includes $included from the later layer $target"
      broken=1
    fi
  done < <(grep -rnoE '^#include "[^"]+"' "$ROOT/$layer" --include='*.h' --include='*.cpp' |
             sed -E 's/:#include "([^"]+)"$/:\1/')
done

if [ "$broken" -ne 0 ]; then
  echo "Layering broken: a layer may include only the layers before it (docs/ARCHITECTURE.md)."
  exit 1
fi
echo "Layering holds: each layer includes only the layers before it."
