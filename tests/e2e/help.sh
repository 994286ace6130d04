#!/usr/bin/env bash
# --help lists every option of the runner.
source "$(dirname "$0")/lib/driver.sh" "$@"
help=$("$runner" --help)
for option in --headless --script --until --trace --shots --data --assets --seed --window \
              --promo-server --banner-height --interstitial-close --lenient --parental-gate --demo --record --help; do
  grep -q -- "^  $option\b" <<<"$help" || { echo "--help does not list $option"; exit 1; }
done
