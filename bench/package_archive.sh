#!/usr/bin/env bash
# Times pack_project and unpack_project on a 300 MB project folder of JSON,
# JPEG and MP4 files against Info-ZIP's `zip -r -6` and `unzip` on the same
# folder, in the same run, with the peak resident memory of each.
#
#   bench/package_archive.sh                 uses build/
#   NUV_BUILD_DIR=/tmp/b ROUNDS=5 bench/package_archive.sh
#
# The folder is made once with ffmpeg (noisy test patterns, so the media do not
# compress away) and kept in $BENCH_PROJECT (default: /tmp/nuv-bench-project).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${NUV_BUILD_DIR:-$root/build}
rounds=${ROUNDS:-5}
project=${BENCH_PROJECT:-/tmp/nuv-bench-project}
driver=$build/bench/package_archive_bench

[[ -x $driver ]] || { echo "missing $driver: build the project first (cmake --build build)" >&2; exit 1; }

if [[ ! -f $project.ready ]]; then
  echo "making the project folder in $project ..." >&2
  rm -rf "$project"
  mkdir -p "$project/assets" "$project/frames" "$project/notes"
  for i in 1 2 3 4; do
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=30" \
      -f lavfi -i "sine=frequency=$((300 + i * 50)):sample_rate=48000" -vf "noise=alls=30:allf=t" -t 15 \
      -c:v libx264 -preset ultrafast -b:v 24M -c:a aac -shortest "$project/assets/clip_$i.mp4"
  done
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=10" -vf "noise=alls=20:allf=t" \
    -frames:v 70 -q:v 3 "$project/frames/frame_%03d.jpg"
  python3 - "$project" <<'PY'
import base64, glob, json, os, sys
root = sys.argv[1]
frames = sorted(glob.glob(os.path.join(root, "frames", "*.jpg")))
cuts = []
for i, path in enumerate(frames[:40]):
    picture = "data:image/jpeg;base64," + base64.b64encode(open(path, "rb").read()).decode()
    cuts.append({"id": f"c{i}", "filmId": "f1", "desc": f"鏡頭 {i}：清晨的街道", "vo": "旁白：主角走進咖啡店。",
                 "sup": "新品上市", "sec": 3.5, "imageRef": picture})
document = {"meta": {"title": "基準測試專案", "client": "客戶"}, "films": [{"id": "f1", "name": "30s"}],
            "cuts": cuts, "days": [], "milestones": [], "refPages": {}, "hiddenChapters": [], "mode": "tv"}
with open(os.path.join(root, "project.json"), "w", encoding="utf-8") as out:
    json.dump(document, out, ensure_ascii=False, indent=2)
for n in range(30):
    note = {"day": n, "rundown": [{"time": f"{8 + k // 4:02d}:{(k % 4) * 15:02d}", "what": f"第 {k} 場"} for k in range(200)]}
    with open(os.path.join(root, "notes", f"day_{n:02d}.json"), "w", encoding="utf-8") as out:
        json.dump(note, out, ensure_ascii=False, indent=2)
PY
  touch "$project.ready"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$driver" compare "$project" "$work" "$rounds"
