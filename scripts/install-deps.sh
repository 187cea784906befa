#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Trackwright
# needs, when they are missing. Usage: install-deps.sh run|test|bench|package
set -euo pipefail

run_packages=(cmake g++ lld ninja-build pkg-config gettext qt6-base-dev qt6-qpa-plugins libcurl4 ca-certificates
  libcue-dev nettle-dev nlohmann-json3-dev fonts-dejavu-core fontconfig xdg-utils)
test_packages=("${run_packages[@]}" libgtest-dev libcddb2-dev libdiscid-dev xvfb xauth xdotool
  clang clang-format libclang-rt-14-dev openbox desktop-file-utils appstream
  qemu-system-x86 linux-image-amd64 busybox-static cpio xorriso xz-utils python3)
# scripts/bench.sh: the references and the tools that measure.
bench_packages=("${run_packages[@]}" valgrind libdiscid-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev hyperfine xvfb xauth x11-utils time)
# The Debian package (dpkg-buildpackage -us -uc -b): debian/control's
# Build-Depends, the unit tests dh_auto_test runs, and the checks of the result.
package_packages=(debhelper dpkg-dev fakeroot cmake lld ninja-build pkgconf gettext qt6-base-dev libcue-dev nettle-dev
  nlohmann-json3-dev
  libgtest-dev libcddb2-dev libcurl4 qt6-qpa-plugins fonts-dejavu-core fontconfig
  lintian desktop-file-utils appstream python3)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  bench) wanted=("${bench_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  *) echo "usage: $0 run|test|bench|package" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
