#!/usr/bin/env bash
# The loading screen's progress bar shows through its strip: two shots of the screen a few
# seconds apart differ where the bar fills, and the later one shows the bar's colour across
# most of the strip's length.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > bar.script <<'SCRIPT'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_2
after GamePlaySceneSpa +1 shot early.png
+3 shot late.png
+0.1 quit
SCRIPT
# The interstitial never closes, so the loading screen stays for its full time.
play bar.script trace.jsonl err.txt --interstitial-close -1 --data data

check <<'PY'
from tracecheck import changes, count, load, no_missing

no_missing(load("trace.jsonl"))
# The bar: 560 x 32 centred on (480, 102.4), filling from the left.
band = (200, 88, 560, 28)
changed = [p for p in changes("early.png", "late.png") if band[0] <= p[0] <= band[0] + band[2]
           and band[1] <= p[1] <= band[1] + band[3]]
assert len(changed) > 3000, len(changed)
mint = lambda r, g, b: g > 200 and r < 180 and b > 150
early = count("early.png", band, mint)
late = count("late.png", band, mint)
assert late > early + 3000 and late > 5000, (early, late)
print("loading bar: ok", early, late)
PY
