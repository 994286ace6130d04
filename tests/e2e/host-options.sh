#!/usr/bin/env bash
# The desktop host's options: a banner height of 0 is never answered and a negative
# interstitial delay never closes it. A capture that succeeds ends in the gallery under the next
# free number, the captured picture copied as it is.
source "$(dirname "$0")/lib/driver.sh" "$@"
mkdir -p data/gallery
echo "an older photo" > data/gallery/photo-0007.png

cat > walk.script <<'SCRIPT'
after DemoStart +0.2 tap badge
+0.2 tap camera
after DemoEnd +3 quit
SCRIPT

play walk.script trace.jsonl stderr.txt --demo --data data --banner-height 0 --interstitial-close -1

! grep -q 'returnFromBanner' trace.jsonl
! grep -q 'onCloseReturn' trace.jsonl
grep -q '"dir":"out","json":"{\\"calling_method_name\\":\\"loadAdMobBanner\\"' trace.jsonl
grep -q '"dir":"out","json":"{\\"calling_method_name\\":\\"loadAdMobInterstitial\\"' trace.jsonl

if grep -q '"ev":"capture".*"ok":true' trace.jsonl; then
  grep -q 'savePhoto' trace.jsonl
  cmp data/GalleryImageName.png data/gallery/photo-0008.png
  test "$(cat data/gallery/photo-0007.png)" = "an older photo"
  ! ls data/gallery | grep -q '\.part$'
fi
