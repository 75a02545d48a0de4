#!/usr/bin/env bash
# Installs the Debian packages RU Vize needs to build and test; when not root, prints the line.
set -euo pipefail
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
          qt6-base-dev-tools libgl-dev libcrypt-dev zlib1g-dev fonts-dejavu-core
          fonts-liberation2 xvfb xauth python3 poppler-utils clang-format git clang libclang-rt-14-dev desktop-file-utils
          shared-mime-info lintian valgrind)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
