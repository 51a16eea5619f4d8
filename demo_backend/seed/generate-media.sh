#!/usr/bin/env bash
# Builds the demo backend's data folder: the seed JSON files plus locally generated media
# (ImageMagick pictures with Hangul text, espeak-ng Korean speech as MP3/WAV, a short
# H.264 MP4 and single-page PDFs). Nothing is downloaded.
#
# usage: generate-media.sh OUT_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT_DIR" >&2
  exit 2
fi

seed_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for tool in convert identify espeak-ng ffmpeg sox; do
  command -v "$tool" >/dev/null || { echo "generate-media: $tool is not installed" >&2; exit 1; }
done

font="$(fc-list ':lang=ko' file 2>/dev/null | grep -i 'NanumGothic\.ttf\|NanumGothicBold\.ttf' | head -n1 | cut -d: -f1 || true)"
[ -n "$font" ] || font="$(fc-list ':lang=ko' file 2>/dev/null | head -n1 | cut -d: -f1 || true)"
if [ -z "$font" ]; then
  echo "generate-media: no Hangul font found (install fonts-nanum)" >&2
  exit 1
fi

# (listed first: grep -q on a pipe would end ffmpeg early and fail the pipeline under pipefail)
encoders="$(ffmpeg -hide_banner -encoders 2>/dev/null || true)"
if grep -q ' libx264 ' <<<"$encoders"; then
  video_codec=(-c:v libx264 -preset veryfast -crf 30 -pix_fmt yuv420p)
else
  video_codec=(-c:v mpeg4 -q:v 8 -pix_fmt yuv420p)
fi

rm -rf "$out/res" "$out/library"
mkdir -p "$out/res/icons" "$out/res/avatars" "$out/res/media" "$out/res/notices" "$out/library"
cp "$seed_dir"/*.json "$out/"

# --- pictures ---------------------------------------------------------------------------

# card OUT W H BG FG POINTSIZE TEXT: a flat card with centred (multi-line) text.
card() {
  convert -size "$2x$3" "xc:$4" -font "$font" -fill "$5" -pointsize "$6" \
    -gravity center -annotate +0+0 "$7" -strip "$1"
}

# badge OUT BG SHAPE POINTSIZE LABEL: a 128 px transparent square holding a filled -draw
# SHAPE with a centred white label.
badge() {
  convert -size 128x128 xc:none -fill "$2" -draw "$3" \
    -font "$font" -fill white -pointsize "$4" -gravity center -annotate +0+0 "$5" -strip "$1"
}

# icon OUT BG LABEL: a rounded tile with a short label.
icon() { badge "$1" "$2" "roundrectangle 0,0 127,127 24,24" 30 "$3"; }

icon "$out/res/icons/folder-reading.png" '#393A8F' '읽기'
icon "$out/res/icons/folder-listening.png" '#4F8EF7' '듣기'
icon "$out/res/icons/folder-vocabulary.png" '#10B981' '어휘'
icon "$out/res/icons/folder-grammar.png" '#F59E0B' '문법'
icon "$out/res/icons/folder-workplace.png" '#EF5350' '직장'
icon "$out/res/icons/file-pdf.png" '#D32F2F' 'PDF'
icon "$out/res/icons/file-image.png" '#7B1FA2' 'IMG'
icon "$out/res/icons/file-audio.png" '#0288D1' '♪'
icon "$out/res/icons/file-video.png" '#455A64' '▶'
icon "$out/res/icons/quiz-reading.png" '#303F9F' '시험'
icon "$out/res/icons/quiz-listening.png" '#1976D2' '듣기'
icon "$out/res/icons/quiz-vocabulary.png" '#2E7D32' '단어'
icon "$out/res/icons/quiz-grammar.png" '#EF6C00' '문법'

# avatar OUT BG INITIALS: a round user picture.
avatar() { badge "$1" "$2" "circle 64,64 64,1" 44 "$3"; }
avatar "$out/res/avatars/admin.png" '#393A8F' 'AD'
avatar "$out/res/avatars/minjun.png" '#10B981' '민준'
avatar "$out/res/avatars/sita.png" '#F59E0B' 'SG'

# Question pictures: signs and scenes as EPS-TOPIK reading items show them.
card "$out/res/media/sign-no-smoking.png" 360 220 '#FFFFFF' '#C62828' 48 $'금연\nNO SMOKING'
card "$out/res/media/sign-emergency-exit.png" 360 220 '#2E7D32' '#FFFFFF' 60 $'비상구\nEXIT'
card "$out/res/media/sign-helmet.png" 360 220 '#FFD600' '#212121' 44 $'안전모 착용\nWear a helmet'
card "$out/res/media/notice-holiday.png" 480 280 '#FFF8E1' '#3E2723' 25 \
  $'[공지] 추석 휴무 안내\n9월 16일(월) ~ 9월 18일(수)\n공장 휴무입니다.\n19일(목)부터 정상 근무합니다.'
card "$out/res/media/calendar-friday.png" 300 200 '#E3F2FD' '#0D47A1' 56 $'금요일\nFRIDAY'
card "$out/res/media/choice-apple.png" 200 160 '#FFEBEE' '#B71C1C' 48 '사과'
card "$out/res/media/choice-bread.png" 200 160 '#FFF3E0' '#E65100' 48 '빵'
card "$out/res/media/choice-milk.png" 200 160 '#E3F2FD' '#0D47A1' 48 '우유'
card "$out/res/media/choice-fish.png" 200 160 '#E0F7FA' '#006064' 48 '생선'

# Library pictures.
card "$work/signs.png" 640 400 '#FAFAFA' '#263238' 36 \
  $'작업장 표지판 (Workplace Signs)\n\n금연 · 비상구 · 안전모 착용\n출입 금지 · 화기 엄금'
cp "$work/signs.png" "$out/library/workplace-signs.png"
card "$out/library/vocab-food.jpg" 640 400 '#FFFDE7' '#33691E' 40 \
  $'음식 어휘 (Food)\n\n밥 · 국 · 김치 · 사과\n빵 · 우유 · 생선 · 고기'
card "$out/library/vocab-old.png" 480 300 '#ECEFF1' '#607D8B' 32 $'(구) 어휘표\nOld vocabulary sheet'
card "$out/library/grammar-tenses.png" 640 400 '#F3E5F5' '#4A148C' 34 \
  $'시제 (Tenses)\n\n먹어요 (present)\n먹었어요 (past)\n먹을 거예요 (future)'

# --- PDF --------------------------------------------------------------------------------

# pdf OUT TEXT: one A4 page holding a JPEG rendering of the text. ImageMagick's PDF writer is
# disabled by Debian's policy, so the few PDF objects are written here by hand.
pdf() {
  local target="$1" text="$2" jpg="$work/page.jpg"
  convert -size 1240x1754 xc:white -font "$font" -fill '#212121' -pointsize 44 \
    -gravity north -annotate +0+160 "$text" -colorspace sRGB -type TrueColor -quality 60 -strip "$jpg"
  local w h len
  w=$(identify -format '%w' "$jpg")
  h=$(identify -format '%h' "$jpg")
  len=$(stat -c %s "$jpg")
  local content="q 595 0 0 842 0 0 cm /Im0 Do Q"
  local -a offs=()
  : >"$target"
  pos() { stat -c %s "$target"; }
  printf '%%PDF-1.4\n%%\xe2\xe3\xcf\xd3\n' >>"$target"
  offs+=("$(pos)"); printf '1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n' >>"$target"
  offs+=("$(pos)"); printf '2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n' >>"$target"
  offs+=("$(pos)"); printf '3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>\nendobj\n' >>"$target"
  offs+=("$(pos)")
  printf '4 0 obj\n<< /Type /XObject /Subtype /Image /Width %s /Height %s /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length %s >>\nstream\n' "$w" "$h" "$len" >>"$target"
  cat "$jpg" >>"$target"
  printf '\nendstream\nendobj\n' >>"$target"
  offs+=("$(pos)"); printf '5 0 obj\n<< /Length %s >>\nstream\n%s\nendstream\nendobj\n' "${#content}" "$content" >>"$target"
  local xref
  xref=$(pos)
  { printf 'xref\n0 6\n0000000000 65535 f \n'
    for o in "${offs[@]}"; do printf '%010d 00000 n \n' "$o"; done
    printf 'trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n%s\n%%%%EOF\n' "$xref"; } >>"$target"
}

pdf "$out/library/reading-strategy-guide.pdf" \
  $'EPS-TOPIK 읽기 전략\nReading Strategy Guide\n\n1. 문제를 먼저 읽으세요.\n   Read the question first.\n\n2. 그림과 표지판을 보세요.\n   Look at the pictures and signs.\n\n3. 모르는 단어는 건너뛰세요.\n   Skip words you do not know.\n\n4. 시간을 확인하세요 (50분).\n   Watch the time (50 minutes).'
pdf "$out/library/answer-sheet.pdf" \
  $'모의고사 답안지\nMock Test Answer Sheet\n\n이름 (Name): ____________\n\n1. ① ② ③ ④      11. ① ② ③ ④\n2. ① ② ③ ④      12. ① ② ③ ④\n3. ① ② ③ ④      13. ① ② ③ ④\n4. ① ② ③ ④      14. ① ② ③ ④\n5. ① ② ③ ④      15. ① ② ③ ④'
pdf "$out/library/vocabulary-list.pdf" \
  $'필수 어휘 1-100\nEssential Vocabulary\n\n1. 회사 - company\n2. 공장 - factory\n3. 기계 - machine\n4. 안전 - safety\n5. 월급 - salary\n6. 휴가 - vacation\n7. 동료 - colleague\n8. 사장님 - boss'
pdf "$out/library/grammar-particles.pdf" \
  $'조사 (Particles)\n\n은/는 - topic\n이/가 - subject\n을/를 - object\n에 - place, time\n에서 - place of action\n\n저는 공장에서 일해요.\nI work at a factory.'

pdf "$out/res/notices/registration-guide.pdf" \
  $'EPS-TOPIK 시험 접수 안내\nTest Registration Guide\n\n접수 기간: 6월 3일 ~ 6월 7일\nRegistration: 3-7 June\n\n준비물 (Bring):\n- 여권 사진 (passport photo)\n- 신분증 (ID card)\n- 응시료 (test fee)'

# Notice pictures and documents: a gallery of three, a single picture and a plain text file.
card "$out/res/notices/exam-hall.png" 640 420 '#E8EAF6' '#1A237E' 40 $'시험장 입구\nTest hall entrance'
card "$out/res/notices/seat-plan.png" 640 420 '#E0F2F1' '#004D40' 36 $'좌석 배치도\nSeat plan A1 – D12'
card "$out/res/notices/bus-route.png" 640 420 '#FFF3E0' '#BF360C' 36 $'버스 240번\nBus 240 to the test centre'
card "$out/res/notices/results-summary.png" 720 360 '#F3E5F5' '#4A148C' 34 $'모의고사 결과\nMock test average 162 / 200'
pdf "$out/res/notices/answer-key.pdf" \
  $'모의고사 정답\nMock Test Answer Key\n\n1. ③   2. ①   3. ④   4. ②   5. ③\n6. ②   7. ④   8. ①   9. ③  10. ②'
printf '%s\n' 'How to reach the test centre' '' \
  'Bus 240 from the main gate, get off at "Test Centre" (4 stops).' \
  'Doors open at 08:30. Bring your passport and admission card.' \
  '시험장은 3층입니다. (The test hall is on the 3rd floor.)' >"$out/res/notices/directions.txt"

# --- audio ------------------------------------------------------------------------------

# speak OUT_BASE TEXT: Korean speech as OUT_BASE.wav (22 kHz, as espeak-ng writes it).
speak() {
  espeak-ng -v ko -s 140 -w "$1.wav" "$2"
}
to_mp3() { ffmpeg -hide_banner -loglevel error -y -i "$1" -ac 1 -ar 22050 -codec:a libmp3lame -b:a 48k "$2"; }
to_small_wav() { sox "$1" -r 16000 -c 1 -b 16 "$2"; }

speak "$work/greeting" "안녕하세요. 처음 뵙겠습니다. 저는 네팔에서 온 시타입니다."
to_mp3 "$work/greeting.wav" "$out/res/media/listen-greeting.mp3"
speak "$work/machine" "이 기계는 위험하니까 만지지 마세요."
to_mp3 "$work/machine.wav" "$out/res/media/listen-machine.mp3"
speak "$work/phone" "제 전화번호는 공일공, 삼사오육, 칠팔구공입니다."
to_small_wav "$work/phone.wav" "$out/res/media/listen-phone.wav"
speak "$work/time" "내일 아침 여덟 시 삼십 분까지 공장에 오세요."
to_mp3 "$work/time.wav" "$out/res/media/listen-time.mp3"
speak "$work/where" "식당은 어디에 있어요? 식당은 이 층에 있어요."
to_mp3 "$work/where.wav" "$out/res/media/listen-where.mp3"
speak "$work/choice-a" "사과"
to_mp3 "$work/choice-a.wav" "$out/res/media/choice-audio-apple.mp3"

speak "$work/track1" "듣기 연습 일번. 안녕하세요. 만나서 반갑습니다. 어디에서 왔어요? 저는 베트남에서 왔어요."
to_mp3 "$work/track1.wav" "$out/library/listening-track-1.mp3"
speak "$work/track2" "듣기 연습 이번. 오늘은 공장에서 일합니다. 안전모를 꼭 쓰세요."
to_small_wav "$work/track2.wav" "$out/library/listening-track-2.wav"

# --- video ------------------------------------------------------------------------------

# video OUT TEXT SPEECH_WAV: a still Hangul card with the speech, a few seconds of H.264.
video() {
  card "$work/frame.png" 480 270 '#393A8F' '#FFFFFF' 34 "$2"
  ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 12 -i "$work/frame.png" -i "$3" \
    -vf "scale=480:270,format=yuv420p" "${video_codec[@]}" -c:a aac -b:a 48k -ac 1 \
    -shortest -movflags +faststart "$1"
}
speak "$work/first-day" "첫 출근입니다. 잘 부탁드립니다."
video "$out/library/first-day-dialogue.mp4" $'첫 출근\nFirst day at work' "$work/first-day.wav"
speak "$work/safety" "작업 전에 장갑을 끼세요."
video "$out/res/media/video-safety.mp4" $'작업 전에 장갑을 끼세요\nWear gloves before work' "$work/safety.wav"

echo "generate-media: wrote $(find "$out/res" "$out/library" -type f | wc -l) media files to $out"
