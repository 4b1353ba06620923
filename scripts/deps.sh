#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need
# (only what is missing). Runs as root or through sudo.
set -euo pipefail

build_pkgs=(build-essential cmake ninja-build pkg-config ccache
            qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev
            qt6-qpa-plugins fonts-liberation)
# The tests build with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and link with lld. The on-screen bench drives the program
# through the X server's XTEST and watches it through DAMAGE.
test_pkgs=(clang lld libclang-rt-14-dev socat xvfb xauth xdotool x11-utils imagemagick
           dbus-daemon dbus-bin at-spi2-core python3-pyatspi nodejs libhamlib-utils morse2ascii
           pulseaudio pulseaudio-utils sox direwolf libxtst-dev libxdamage-dev)

want=("${build_pkgs[@]}")
if [ "${1:-}" = "--tests" ]; then
  want+=("${test_pkgs[@]}")
  # The ADIF test's validator comes from npm; a Node.js that brings its own
  # npm needs no Debian one.
  command -v npm >/dev/null || want+=(npm)
fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
