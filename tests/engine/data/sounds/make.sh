#!/usr/bin/env bash
# Makes the mixer tests' sound files (kept in the repo, a few KB each): a quarter second of a
# 1 kHz tone at half scale, as the game's sounds are (22,050 Hz mono) and at the mixer's own
# rate in stereo (1 kHz left, 500 Hz right), and a file that is no MP3 at all.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -n -r 22050 -c 1 -b 16 "$tmp/a.wav" synth 0.25 sine 1000 vol 0.5
lame --quiet -m m -b 64 "$tmp/a.wav" tone22k.mp3
sox -n -r 44100 -c 2 -b 16 "$tmp/b.wav" synth 0.25 sine 1000 sine 500 vol 0.5
lame --quiet -m s -b 128 "$tmp/b.wav" tone44k-stereo.mp3
printf 'This is not a sound.\n' > broken.mp3
