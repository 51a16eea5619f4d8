#!/usr/bin/env bash
# Runs the demo media generator into a scratch folder and checks that every file the seed
# names exists with the right format.
# usage: check-media.sh GENERATOR OUT_DIR
set -euo pipefail
gen="$1"
out="$2"
rm -rf "$out"
bash "$gen" "$out" >/dev/null

fail=0
check() {  # check FILE DESCRIPTION-PATTERN
  local kind
  kind="$(file -b "$1")"
  if ! grep -qiE "$2" <<<"$kind"; then
    echo "FAIL $1: $kind (wanted $2)"
    fail=1
  fi
}

# Every media path the seed JSON names must exist.
while read -r path; do
  [ -f "$out/$path" ] || { echo "FAIL missing $path"; fail=1; }
done < <(python3 - "$out" <<'PY' 2>/dev/null || grep -ohE '"(source|icon|image|question_file|file)": *"[^"]+"' "$out"/*.json | sed -E 's/.*: *"([^"]+)"/\1/' | sed -E '/^library\//!s/^/res\//'
import json, sys, os
d = sys.argv[1]
for u in json.load(open(os.path.join(d, "accounts.json")))["users"]:
    if u.get("image"): print("res/" + u["image"])
cat = json.load(open(os.path.join(d, "catalogue.json")))
for k in ("folders", "quiz_sets", "files"):
    for e in cat[k]:
        if e.get("icon"): print("res/" + e["icon"])
for f in cat["files"]: print(f["source"])
for n in json.load(open(os.path.join(d, "notices.json")))["notices"]:
    for a in n["attachments"]: print("res/" + a["path"])
for q in json.load(open(os.path.join(d, "questions.json")))["questions"]:
    if q.get("question_file"): print("res/" + q["question_file"])
    for c in q["choices"]:
        if c.get("file"): print("res/" + c["file"])
PY
)

for f in "$out"/library/*.pdf "$out"/res/notices/*.pdf; do check "$f" 'PDF document'; done
for f in "$out"/res/icons/*.png "$out"/res/media/*.png "$out"/res/notices/*.png; do check "$f" 'PNG image'; done
check "$out/res/notices/directions.txt" 'UTF-8.*text'
check "$out/library/vocab-food.jpg" 'JPEG image'
for f in "$out"/res/media/*.mp3 "$out"/library/*.mp3; do check "$f" 'MPEG.*layer III|Audio file with ID3'; done
for f in "$out"/res/media/*.wav "$out"/library/*.wav; do check "$f" 'WAVE audio'; done
for f in "$out"/res/media/*.mp4 "$out"/library/*.mp4; do
  check "$f" 'MP4|ISO Media'
  codec="$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 "$f")"
  [[ "$codec" == h264 || "$codec" == mpeg4 ]] || { echo "FAIL $f: video codec $codec"; fail=1; }
done

size_kb="$(du -sk "$out" | cut -f1)"
if [ "$size_kb" -gt 8192 ]; then echo "FAIL media folder is ${size_kb} KB"; fail=1; fi

if [ "$fail" -ne 0 ]; then echo "media check failed"; exit 1; fi
echo "media check: all seed media present and well-formed (${size_kb} KB)"
