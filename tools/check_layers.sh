#!/usr/bin/env bash
# Keeps the layers one-way. Fails when
#  - the link graph that `cmake --graphviz` draws of the project has a cycle
#    among our libraries, or
#  - a folder of src/ includes a header of a folder that is not below it:
#    the windows of the entry, the report and the settings never include one
#    another (the program connects them in src/app), and nothing includes
#    src/app.
# Usage: check_layers.sh <source folder> [cmake] [generator]
set -euo pipefail

src=$(cd "${1:?source folder}" && pwd)
cmake=${2:-cmake}
generator=${3:-Ninja}
status=0

# What each folder of src/ may include besides itself: the folders below it.
declare -A below=(
  [platform]=""
  [platform/gui]="platform"
  [records]="platform"
  [calc]="platform records"
  [muhurtha]="platform records calc"
  [controls]="platform platform/gui records"
  [startup]="platform platform/gui records calc muhurtha controls"
  [entry]="platform platform/gui records calc muhurtha controls startup"
  [report]="platform platform/gui records calc muhurtha controls startup"
  [settings]="platform platform/gui records calc muhurtha controls startup"
  [app]="platform platform/gui records calc muhurtha controls startup entry report settings"
)

# ---- includes
for folder in "${!below[@]}"; do
  [ -d "$src/src/$folder" ] || continue
  allowed=" $folder ${below[$folder]} "
  for file in "$src/src/$folder"/*.h "$src/src/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$line")
      top=${target%%/*}
      [ -n "${below[$top]+set}" ] || continue # not one of our folders
      [ "$top" = platform ] && [[ $target == platform/gui/* ]] && top=platform/gui
      if [[ $allowed != *" $top "* ]]; then
        echo "src/$folder/${file##*/} includes $target: $top is not below $folder" >&2
        status=1
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z]+/' "$file" || true)
  done
done

# ---- link cycles
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/graph"
if ! "$cmake" -S "$src" -B "$work/build" -G "$generator" -DVELANTOR_TESTS=OFF \
      --graphviz="$work/graph/libraries.dot" >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  echo "cmake --graphviz failed" >&2
  exit 1
fi
# The graph's own libraries and the links between them; then the libraries
# left after taking away, again and again, every one that links none of the
# others left or that none of them links: those lie on or between cycles.
cyclic=$(awk '
  /\[ *label *= *"/ {
    id = $1; gsub(/"/, "", id)
    match($0, /label *= *"[^"]*"/); name = substr($0, RSTART, RLENGTH)
    sub(/label *= *"/, "", name); sub(/"$/, "", name)
    label[id] = name
  }
  /->/ {
    from = $1; to = $3; gsub(/"/, "", from); gsub(/"/, "", to)
    edges[++n] = from " " to
  }
  END {
    for (i = 1; i <= n; i++) {
      split(edges[i], e, " ")
      a = label[e[1]]; b = label[e[2]]
      if (a ~ /^velantor/ && b ~ /^velantor/ && a != b) {
        out[a] = out[a] " " b; node[a] = 1; node[b] = 1
      }
    }
    do {
      k = 0
      for (v in node) into[v] = 0
      for (v in node) {
        m = split(out[v], t, " ")
        for (j = 1; j <= m; j++) if (t[j] in node) into[t[j]] = 1
      }
      for (v in node) {
        left = 0; m = split(out[v], t, " ")
        for (j = 1; j <= m; j++) if (t[j] in node) left = 1
        if (!left || !into[v]) gone[++k] = v
      }
      for (j = 1; j <= k; j++) delete node[gone[j]]
    } while (k > 0)
    for (v in node) print v
  }' "$work/graph/libraries.dot" | sort)
if [ -n "$cyclic" ]; then
  echo "libraries on a link cycle:" $cyclic >&2
  status=1
fi
if ! grep -q '"velantor_app"' "$work/graph/libraries.dot"; then
  echo "the link graph shows no velantor_app: nothing was checked" >&2
  status=1
fi
exit $status
