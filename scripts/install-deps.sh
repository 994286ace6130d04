#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libpixman-1-dev libpng-dev
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libpugixml-dev
  libspng-dev libmpg123-dev libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin espeak-ng sox libsox-fmt-mp3 lame fonts-dejavu-core
  xvfb xauth
  openjdk-17-jdk-headless junit4 openjdk-17-jre
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
