#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent and quiet when everything is already present.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache git bison
  # links the big test programs in half the time of ld.bfd (cmake/BuildFlags.cmake)
  lld
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev python3 python3-numpy xvfb xauth x11-apps xdotool xclip
  # the start-up benchmark watches the X server for the window being mapped
  libxcb1-dev
  # a bounded CPU hog beside the tests, for the loaded two-core check (docs/testing.md)
  stress-ng
  # a second, standard RTP sender beside the measuring-device simulator
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # Qt 5
  qtbase5-dev qtbase5-private-dev qt3d5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  libqt5opengl5-dev libqt5sql5-sqlite qttranslations5-l10n
  # Qt3D's mesh-file loaders (obj, ply, stl) and its scene loader; without
  # them meshes and machine models stay silently empty
  qt3d-defaultgeometryloader-plugin qt3d-assimpsceneimport-plugin
  # run time: rcc compiles the resources of forms loaded at run time
  qtbase5-dev-tools
  # other libraries
  libeigen3-dev libssl-dev libfreetype-dev zlib1g-dev libssh2-1-dev libminizip-dev
  # a controller's resource file is checked entry by entry, compressed ones unpacked
  libzstd-dev
  libtinyxml-dev uuid-dev libdxflib-dev libopencv-dev libmagick++-dev
  # tools and fixtures used by tests
  imagemagick openssl zip unzip fonts-dejavu-core openssh-server xxd locales glslang-tools mesa-utils
  python3-ezdxf librsvg2-bin libxml2-utils hp2xx fonts-liberation2
  # plotutils (GNU graph) writes HPGL that scales itself with IP and SC
  plotutils
  # occt-draw writes IGES files; its plug-ins load through the -dev symlinks
  occt-draw libocct-draw-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # the local-address selector's test builds its own network namespace (ip, unshare)
  iproute2 util-linux
  # help: qhelpgenerator builds the program's help; sqlite3 reads help collections in tests
  qhelpgenerator-qt5 sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Kovlink's number formatting is tested under a German locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
