#!/bin/sh
# Installs the Debian packages Quillmere builds and tests with, when any is missing.
set -eu

PACKAGES="
cmake ninja-build clang-16 libclang-rt-16-dev g++ pkg-config ccache
qt6-base-dev qt6-svg-dev qcoro-qt6-dev
libsqlite3-dev nlohmann-json3-dev libssl-dev libzip-dev zlib1g-dev libhpdf-dev
fonts-material-design-icons-iconfont fonts-inter
libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev
qpdf poppler-utils imagemagick
python3-cryptography
"

missing=""
for pkg in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
