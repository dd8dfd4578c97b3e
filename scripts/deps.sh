#!/usr/bin/env bash
# The one list of Debian packages the build, the tests and the game need, and the function that
# installs whichever of them are missing. Sourced by ./play, ./test and ./bench.

TUMBLEWORKS_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libfreetype-dev fonts-dejavu-core
  libharfbuzz-dev fonts-comfortaa fonts-wqy-microhei fonts-material-design-icons-iconfont
  nlohmann-json3-dev libsqlite3-dev libimgui-dev libstb-dev
  libavcodec-dev libavformat-dev libswscale-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  libgl1-mesa-dri libegl1 libegl-mesa0 libopenal1 xvfb
)

tumbleworks_install_deps() {
  local missing=()
  local p
  for p in "${TUMBLEWORKS_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tumbleworks_jobs() {
  nproc 2>/dev/null || echo 2
}
