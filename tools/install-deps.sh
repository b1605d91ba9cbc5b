#!/usr/bin/env bash
# Installs every system package that building, running and testing Tagwise
# needs, and the page checker from npm. Safe to run again: it only installs
# what is missing and stays quiet when everything is present.
#
#   tools/install-deps.sh          build, run and test
#   tools/install-deps.sh --dev    also the artwork and media generators, and
#                                  surf, the browser `make bench` compares with
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

packages=(
  # build
  build-essential cmake pkg-config python3
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev
  libgtest-dev libgmock-dev
  # run: fonts the artwork and the About window are measured with, the icon
  # theme of the message box, and the GStreamer plugins WebKit plays the
  # lesson media with
  fonts-dejavu-core fonts-liberation adwaita-icon-theme
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # test
  xvfb xauth jwm xdotool x11-utils default-jre-headless
  desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file
)
if [[ "${1:-}" == "--dev" ]]; then
  packages+=(python3-pil fonts-dancingscript espeak-ng sox ffmpeg imagemagick
    gstreamer1.0-tools gstreamer1.0-plugins-base-apps surf)
fi

# The page checker comes from npm: use the machine's own Node.js and npm
# where there are, Debian's otherwise.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Nu HTML checker, pinned by tools/vnu/package-lock.json.
if [[ ! -f "$here/vnu/node_modules/vnu-jar/build/dist/vnu.jar" ]]; then
  echo "install-deps: installing the Nu HTML checker"
  (cd "$here/vnu" && npm ci --silent --no-audit --no-fund >/dev/null)
fi
