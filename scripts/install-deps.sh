#!/usr/bin/env bash
# Installs the Debian packages Scenegrab needs to build, run and test.
# Only what is missing is installed; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev qt6-tools-dev qt6-l10n-tools
  qt6-charts-dev qt6-svg-dev
  libcurl4-openssl-dev libsodium-dev libturbojpeg0-dev libjpeg62-turbo-dev nlohmann-json3-dev libgumbo-dev
  libpng-dev
  libgtest-dev libgmock-dev googletest
  libcpp-httplib-dev
  poppler-utils
  fonts-dejavu-core fonts-dejavu-extra
  xplanet-images
  xdg-utils
  scdoc librsvg2-bin dpkg-dev file appstream desktop-file-utils bash-completion lintian
  ca-certificates
)
# Extra packages asked for by the caller (e.g. fuzzing or sanitizer runtimes).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
