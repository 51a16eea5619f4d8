#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the client need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git lld ccache
  # Qt 6 and the libraries the client links
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  qcoro-qt6-dev qtkeychain-qt6-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev libgtest-dev
  # QML modules loaded at run time
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-shapes qml6-module-qtcore qml6-module-qtmultimedia qml6-module-qttest
  qml6-module-qt5compat-graphicaleffects
  # Qt's image-format plugins beyond PNG, JPEG and GIF: WebP pictures in notices and pickers
  qt6-image-formats-plugins
  # media playback through Qt's GStreamer backend (MP3, WAV, H.264 MP4)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # fonts, including Hangul for the Korean quiz texts and Devanagari for the
  # organisation's contact line; the Nanum extras give NanumGothic its extra bold, so the
  # question cards' bold words stand out from their semibold text
  fonts-dejavu-core fonts-nanum fonts-nanum-extra fonts-noto-color-emoji fonts-lohit-deva
  # secret service for the session store, and its tests
  dbus dbus-x11 gnome-keyring libsecret-tools
  # headless display for screenshots and the demo seed's media generators
  xvfb x11-utils xdotool imagemagick espeak-ng ffmpeg sox curl file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
