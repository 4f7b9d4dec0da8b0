#!/usr/bin/env bash
# Fails on an include that goes against the layers (docs/architecture.md): each folder of src/ may
# include itself and the folders listed for it, which are all below it. Names every offending line.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A below=(
  [platform]=""
  [core]="platform"
  [progress]="platform core"
  [world]="platform core progress"
  [battle]="platform core progress world"
  [ui]="platform core progress world battle"
  [app]="platform core progress world battle ui"
  [render]="platform"
  [main]="platform core progress world battle ui app render"
  [collector]=""
)
bad=0
for dir in src/*/; do
  layer=$(basename "$dir")
  if [[ ! -v below[$layer] ]]; then
    echo "check-layers: src/$layer/ has no place among the layers; add it to scripts/check-layers.sh" >&2
    bad=1
    continue
  fi
  allowed=" $layer ${below[$layer]} "
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$text")
    if [[ "$allowed" != *" $target "* ]]; then
      echo "$file:$line: $layer may not include $target/ (it may include: ${below[$layer]:-nothing else})" >&2
      bad=1
    fi
  done < <(grep -rHnE '^#include "[^/"]+/' "$dir" || true)
done
if ((bad)); then exit 1; fi
echo "check-layers: every include follows the layers"
