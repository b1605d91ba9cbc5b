#!/usr/bin/env bash
# Builds wxWidgets for Windows (wxMSW, static, MinGW-w64) from Debian's own
# source package, once, into a cache outside the clone, and prints the
# installed prefix: `make windows-check` configures the Windows build with it.
#   tools/build-wxmsw.sh
# The prefix is named by the version and a hash of everything the build
# depends on (the source package's version, the configure options, the
# compiler, this script's recipe), so a change to any of them builds anew,
# and a prefix that is missing or half made is built again. The environment
# may set TAGWISE_CACHE (default: $XDG_CACHE_HOME/tagwise, else
# ~/.cache/tagwise) and JOBS (default 6: the machine is shared).
# Needs the `windows` group of tools/install-deps.sh (the compiler, zlib,
# dpkg-dev, and the deb-src entries for `apt-get source`).
set -euo pipefail

# Debian 12's wxWidgets, the same release the Linux program is built with.
source_package=wxwidgets3.2
source_version=3.2.2+dfsg-2
upstream_version=${source_version%%+*}
host=x86_64-w64-mingw32

# Static, so Tagwise.exe needs no DLL beside it. Debian's repack removes the
# bundled libpng, libjpeg, libtiff and expat, so wx goes without them, and
# without SVG, which needs libpng; zlib comes from libz-mingw-w64-dev, the
# regular expressions are wx's own. The classic browser control's backend
# is built; the Edge one needs Microsoft's WebView2 SDK, which no Debian
# package carries (README, Windows).
options=(
  "--host=$host" "--build=$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" --with-msw --disable-shared
  --enable-webview --enable-webviewie --disable-webviewedge --enable-accessibility
  --with-zlib=sys --with-regex=builtin
  --without-libpng --without-libjpeg --without-libtiff --without-expat --disable-svg --without-opengl
  --disable-tests --without-subdirs
)
# The posix thread model's compiler, as the toolchain file uses.
compilers=("CC=$host-gcc-posix" "CXX=$host-g++-posix")

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${TAGWISE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tagwise}
jobs=${JOBS:-6}

for tool in "$host-g++-posix" dpkg-source dpkg-architecture apt-get; do
  command -v "$tool" >/dev/null || { echo "build-wxmsw: $tool is missing (tools/install-deps.sh windows)" >&2; exit 2; }
done

key=$({
  echo "$source_package $source_version"
  printf '%s\n' "${options[@]}" "${compilers[@]}"
  "$host-g++-posix" --version | head -n1
  # The recipe below the key, so that changing how it builds builds again.
  sed -n '/^# -- recipe --$/,$p' "$here/build-wxmsw.sh"
} | sha256sum | cut -c1-12)
prefix=$cache/wxmsw-$upstream_version-$key

# Complete once the stamp is written, the last step of a build.
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

# -- recipe --
mkdir -p "$cache"
# Two builds at once (parallel checks, two clones) build it once.
exec 9>"$prefix.lock"
flock 9
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi
echo "build-wxmsw: building wxWidgets $source_version for Windows into $prefix (a few minutes, once)" >&2
rm -rf "$prefix" "$prefix.work"
work=$prefix.work
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

(
  cd "$work"
  # apt drops to its sandbox user for downloads, who may not write here.
  apt-get -o APT::Sandbox::User=root source -qq "$source_package=$source_version" >/dev/null
) || { echo "build-wxmsw: apt-get source $source_package=$source_version failed (tools/install-deps.sh windows adds the deb-src entries)" >&2; exit 1; }
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source_package-*" | head -n1)
[[ -n $src ]] || { echo "build-wxmsw: the source package did not unpack" >&2; exit 1; }

mkdir -p "$work/build"
(
  cd "$work/build"
  "$src/configure" "${options[@]}" "${compilers[@]}" --prefix="$prefix" >configure.log 2>&1 ||
    { tail -n 30 configure.log >&2; exit 1; }
  make -j "$jobs" >make.log 2>&1 || { tail -n 30 make.log >&2; exit 1; }
  make install >install.log 2>&1 || { tail -n 30 install.log >&2; exit 1; }
)
# A copy of the licence beside the libraries that are linked into the program.
cp "$src/docs/licence.txt" "$prefix/licence.txt" 2>/dev/null || true
touch "$prefix/.complete"
echo "$prefix"
