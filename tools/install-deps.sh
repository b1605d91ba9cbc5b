#!/usr/bin/env bash
# Installs the system packages (and, for the tests, the page checker from npm)
# of the groups asked for. Safe to run again: it only installs what is missing
# and stays quiet when everything is present.
#
#   tools/install-deps.sh run        build and run (`make run`)
#   tools/install-deps.sh test       also everything `make test` runs
#   tools/install-deps.sh dev        also the artwork and media generators and
#                                    surf, the browser `make bench` compares with
#   tools/install-deps.sh windows    the MinGW-w64 cross compiler, Wine, the
#                                    private display, and Debian's source of
#                                    wxWidgets (`make windows-check`)
#
# Each group includes the ones above it (`windows` stands alone); several may
# be named at once. Without a group it installs `test`; `--dev` is `dev`.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# One list per group: add a package to the group whose command needs it.

# run: the compiler and libraries, the fonts the artwork and the About window
# are measured with, the icon theme of the message box, and the GStreamer
# plugins WebKit plays the lesson media with
run_packages=(
  build-essential cmake pkg-config python3
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev libglib2.0-dev
  fonts-dejavu-core fonts-liberation adwaita-icon-theme
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)

# test: GoogleTest, the private X server and the window managers the display
# tests run under (jwm; mutter, xfwm4, marco with the settings schemas it
# aborts without, openbox), the page checker's Java runtime, the packaging
# checks, a private session bus (for those window managers, and for the
# screen-reader tests with the accessibility bus and AT-SPI's client)
test_packages=(
  libgtest-dev libgmock-dev libxtst-dev
  xvfb xauth jwm mutter xfwm4 marco mate-settings-daemon-common openbox
  xdotool x11-utils default-jre-headless
  desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file lintian
  dbus-daemon at-spi2-core libatspi2.0-dev
)

# dev: the artwork and media generators, surf for `make bench`
dev_packages=(
  python3-pil fonts-dejavu-core fonts-dancingscript espeak-ng sox ffmpeg imagemagick
  gstreamer1.0-tools gstreamer1.0-plugins-base-apps surf
)

# windows: the cross compiler, GoogleTest's source and Wine for
# `make windows-check`; zlib for it and what unpacks a source package, for
# wxWidgets built for Windows (tools/build-wxmsw.sh); the private X server,
# its window manager and the tools tests/with-display.sh waits with, for the
# window under Wine
windows_packages=(
  cmake make g++-mingw-w64-x86-64-posix googletest wine64
  libz-mingw-w64-dev dpkg-dev xz-utils
  xvfb xauth jwm x11-utils dbus-daemon
)

# On these machines /dev/null may be closed to apt's sandbox user, and
# `apt-get update` then fails with a misleading "gpgv" error.
apt=(apt-get -o DPkg::Lock::Timeout=300 -o APT::Sandbox::User=root)
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# Source packages of the archives already configured: their entries again
# as deb-src, in files of our own, so that `apt-get source` finds wxWidgets
# (tools/build-wxmsw.sh).
add_source_entries() {
  apt-cache showsrc wxwidgets3.2 2>/dev/null | grep -q '^Package:' && return 0
  local ours=/etc/apt/sources.list.d/tagwise-deb-src stanzas="" lines="" file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file && $file != "$ours.sources" ]] || continue
    # Each enabled stanza whose types include deb, as deb-src.
    stanzas+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:([^\n]* )?deb( |\n|$)/ && !/(^|\n)Enabled: *no/ {
        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file")
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file && $file != "$ours.list" ]] || continue
    lines+=$(sed -n 's/^deb\([[:space:]]\)/deb-src\1/p' "$file")$'\n'
  done
  if [[ -z $stanzas && -z ${lines//$'\n'/} ]]; then
    echo "install-deps: no Debian archive is configured to take source packages from" >&2
    exit 1
  fi
  echo "install-deps: adding the configured archives' source packages ($ours.*)"
  [[ -z $stanzas ]] || printf '%s\n' "$stanzas" | "${sudo[@]}" tee "$ours.sources" >/dev/null
  [[ -z ${lines//$'\n'/} ]] || printf '%s' "$lines" | "${sudo[@]}" tee "$ours.list" >/dev/null
  "${sudo[@]}" "${apt[@]}" update -qq
}

groups=("$@")
((${#groups[@]})) || groups=(test)

packages=()
want_checker=false
want_sources=false
for g in "${groups[@]}"; do
  case "$g" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${run_packages[@]}" "${test_packages[@]}"); want_checker=true ;;
    dev | --dev)
      packages+=("${run_packages[@]}" "${test_packages[@]}" "${dev_packages[@]}")
      want_checker=true
      ;;
    windows) packages+=("${windows_packages[@]}"); want_sources=true ;;
    *)
      echo "install-deps: unknown group '$g' (run, test, dev, windows)" >&2
      exit 2
      ;;
  esac
done

# The page checker comes from npm: use the machine's own Node.js and npm
# where there are, Debian's otherwise.
if $want_checker && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

export DEBIAN_FRONTEND=noninteractive
if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

$want_sources && add_source_entries

# The Nu HTML checker, pinned by tools/vnu/package-lock.json.
if $want_checker && [[ ! -f "$here/vnu/node_modules/vnu-jar/build/dist/vnu.jar" ]]; then
  echo "install-deps: installing the Nu HTML checker"
  (cd "$here/vnu" && npm ci --silent --no-audit --no-fund >/dev/null)
fi
