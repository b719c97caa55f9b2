#!/usr/bin/env bash
# tools/check-layers over a small tree with one fault of each kind: it must
# name each of them, and nothing that points down.
set -euo pipefail
check=$1
tree=$2
rm -rf "$tree"
mkdir -p "$tree/tools" "$tree/low" "$tree/mid" "$tree/high" "$tree/high/part"
cat >"$tree/tools/layers.txt" <<'LAYERS'
# folder: folders it uses
low:
mid: low
high: mid
LAYERS
cat >"$tree/CMakeLists.txt" <<'CMAKE'
set(CORVIL_FOLDERS
  low high
  mid)
CMAKE
printf 'add_library(corvil_low STATIC low.cpp)\ntarget_link_libraries(corvil_low PUBLIC\n  corvil_mid)\n' \
  >"$tree/low/CMakeLists.txt"
printf 'add_library(corvil_mid STATIC mid.cpp)\ntarget_link_libraries(corvil_mid PUBLIC corvil_low)\n' \
  >"$tree/mid/CMakeLists.txt"
printf 'add_library(corvil_high STATIC\n  part/p.cpp\n  ../mid/mid.cpp)\n' >"$tree/high/CMakeLists.txt"
printf '#pragma once\n' >"$tree/low/low.h"
printf '#include "low/low.h"\n#include <vector>\n\n#include "mid/mid.h"\n' >"$tree/low/low.cpp"
printf '#pragma once\n#include "low/low.h"\n' >"$tree/mid/mid.h"
printf '#include "mid/mid.h"\n  #  include "high/high.h"\n' >"$tree/mid/mid.cpp"
printf '#pragma once\n' >"$tree/high/high.h"
printf '#include "low/low.h"\n#include "high/high.h"\n#include "mid/mid.h"\n' >"$tree/high/part/p.cpp"
printf '#pragma once\n' >"$tree/stray.h"

if out=$("$check" "$tree" 2>&1); then
  echo "check-layers passed a tree with faults:"
  echo "$out"
  exit 1
fi
want='CMakeLists.txt: CORVIL_FOLDERS adds high before mid, which it uses
high/CMakeLists.txt: corvil_high is built from high and mid: a target belongs to one folder
low/CMakeLists.txt: corvil_low links corvil_mid: low may not use mid
low/low.cpp:4: includes "mid/mid.h": low may not include from mid
mid/mid.cpp:2: includes "high/high.h": mid may not include from high
stray.h: its folder has no line in tools/layers.txt
check-layers: 6 includes or lines point the wrong way (the layers are in tools/layers.txt)'
got=$(printf '%s\n' "$out" | sort)
if [ "$got" != "$(printf '%s\n' "$want" | sort)" ]; then
  echo "check-layers said:"
  echo "$out"
  echo "instead of:"
  echo "$want"
  exit 1
fi

# Mended, the tree passes.
rm "$tree/stray.h"
printf 'set(CORVIL_FOLDERS\n  low mid high)\n' >"$tree/CMakeLists.txt"
printf 'add_library(corvil_low STATIC low.cpp)\n' >"$tree/low/CMakeLists.txt"
printf 'add_library(corvil_high STATIC part/p.cpp)\n' >"$tree/high/CMakeLists.txt"
printf '#include "low/low.h"\n' >"$tree/low/low.cpp"
printf '#include "mid/mid.h"\n' >"$tree/mid/mid.cpp"
"$check" "$tree"
