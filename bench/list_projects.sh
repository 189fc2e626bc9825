#!/usr/bin/env bash
# Times list_projects over 100 project folders holding 4 MB documents (written
# the way the page writes them: two-space indentation, "meta" first), against
# `cat` of the same documents to /dev/null and against a naive lister that
# parses every document in full. Everything runs from the warm page cache.
#
#   bench/list_projects.sh            uses build/
#   NUV_BUILD_DIR=/tmp/b bench/list_projects.sh
#   PROJECTS=100 DOCUMENT_MB=4 RUNS=10 bench/list_projects.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${NUV_BUILD_DIR:-$root/build}
projects=${PROJECTS:-100}
document_mb=${DOCUMENT_MB:-4}
runs=${RUNS:-10}
driver=$build/bench/list_projects_bench
nuv=$build/nuv

[[ -x $driver ]] || { echo "missing $driver: build the project first (cmake --build build)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
parent=$work/projects

python3 - "$parent" "$projects" "$document_mb" <<'PY'
import base64, json, os, sys
parent, count, megabytes = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
target = int(megabytes * 1024 * 1024)
for n in range(count):
    folder = os.path.join(parent, f"project {n:03d}")
    os.makedirs(os.path.join(folder, "assets"))
    cuts, size = [], 0
    while size < target:
        picture = "data:image/jpeg;base64," + base64.b64encode(os.urandom(150_000)).decode()
        cuts.append({"id": f"c{len(cuts)}", "filmId": "f1", "imageRef": picture,
                     "vo": "旁白：清晨的街道，主角走進咖啡店。", "super": "新品上市", "sec": 3.5})
        size += len(picture) + 200
    document = {"meta": {"title": f"廣告案 {n:03d}", "client": "客戶", "agency": "代理商"},
                "contacts": [], "films": [{"id": "f1", "name": "30s"}], "cuts": cuts,
                "days": [], "milestones": [], "refPages": {}, "hiddenChapters": [], "mode": "tv"}
    with open(os.path.join(folder, "project.json"), "w", encoding="utf-8") as out:
        json.dump(document, out, ensure_ascii=False, indent=2)
PY

total=$(du -cb "$parent"/*/project.json | tail -1 | cut -f1)
echo "== list_projects: $projects projects, $((total / 1024 / 1024)) MiB of documents, $runs runs each"

# The answers must be right before their speed means anything.
answer=$("$driver" "$parent")
listed=$(printf '%s' "$answer" | python3 -c 'import json,sys; a=json.load(sys.stdin); print(sum(1 for e in a if e["title"].startswith("廣告案 ")))')
[[ $listed == "$projects" ]] || { echo "driver listed $listed titled projects, expected $projects" >&2; exit 1; }

commands=(
  "cat '$parent'/*/project.json > /dev/null"
  "'$driver' '$parent' > /dev/null"
  "'$driver' --parse-whole '$parent' > /dev/null"
)
names=("cat" "list_projects (driver)" "parse whole documents (naive)")
if [[ -x $nuv ]] && "$nuv" invoke list_projects "{\"parent\":\"$parent\"}" > "$work/invoke.json" 2>/dev/null; then
  if [[ $(cat "$work/invoke.json") == "$answer" ]] ||
     python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1])) != json.loads(sys.argv[2]))' "$work/invoke.json" "$answer"; then
    commands+=("'$nuv' invoke list_projects '{\"parent\":\"$parent\"}' > /dev/null")
    names+=("nuv invoke list_projects")
  else
    echo "nuv invoke answered differently from the driver; left out" >&2
  fi
else
  echo "note: $nuv invoke list_projects is not available; timing the driver only" >&2
fi

cat "$parent"/*/project.json > /dev/null  # warm the page cache

if command -v hyperfine > /dev/null; then
  args=()
  for i in "${!commands[@]}"; do args+=(-n "${names[$i]}" "${commands[$i]}"); done
  hyperfine --warmup 2 --runs "$runs" --export-markdown "$work/result.md" "${args[@]}" > /dev/null
  cat "$work/result.md"
else
  # Median of repeated runs, timed here.
  baseline=""
  for i in "${!commands[@]}"; do
    times=()
    for ((r = 0; r < runs; r++)); do
      start=$(date +%s%N)
      bash -c "${commands[$i]}"
      times+=($(( $(date +%s%N) - start )))
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    [[ -z $baseline ]] && baseline=$median
    printf '%-32s %8.1f ms  %5.2f x cat\n' "${names[$i]}" "$(echo "$median / 1000000" | bc -l)" \
      "$(echo "$median / $baseline" | bc -l)"
  done
fi
